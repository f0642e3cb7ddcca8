/*
 * Back-tests a filter chain against past draws: `Run` judges every drawn issue of a range with the
 * chain as it would have stood before that draw, then prices the kept bets against the issue's
 * prizes and odds. It also compares the chain with random strategies that keep as many bets. The
 * summary adds drawdown, forecast scores, bootstrap intervals and p-values. The p-values are
 * logged per database and corrected for the other strategies tried on the same range. `RunRequest`
 * prepares the chain and settles the range before `Run`. `WalkForward` wraps two `Run` calls, one
 * fit on the whole range and one refit before each issue, and restores the chain's own settings
 * afterwards. While `Run` walks, `chain.Data.PastIssue` is set; it is cleared on every way out.
 */
#include "stats/Backtest.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/Hash.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/FilterValidation.h"
#include "stats/LineChance.h"
#include "stats/StatPages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

namespace qdg {

namespace {

// The lines that differ from `index` in exactly one position: 24 of them.
template <class Fn> void ForEachNeighbour(int index, Fn&& fn) {
    // Each position takes two bits, position 0 in the highest pair. For the last position the
    // shift is 0, so an index whose low bits hold code 2 yields the three neighbours with those
    // bits set to 0, 1 and 3.
    for (int p = 0; p < kPositionCount; ++p) {
        const int shift = 2 * (kPositionCount - 1 - p);
        const int own = (index >> shift) & 3;
        for (int c = 0; c < 4; ++c)
            if (c != own) fn((index & ~(3 << shift)) | (c << shift));
    }
}

// A uniform number in [0, 1) from the generator's top 53 bits: the same on
// every platform, unlike the standard distributions.
double Uniform(std::mt19937_64& rng) {
    // `rng() >> 11` leaves 53 bits, and scaling by 2^-53 gives at most (2^53 - 1) / 2^53, so 1 is
    // never returned.
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

// Percent of `others` below `own`, ties counted half.
double BetterThan(std::int64_t own, const std::vector<std::int64_t>& others) {
    // With nothing to compare against, the result is 0 and there is no division by zero. Example:
    // own 5 against {3, 5, 7} gives 1 + 0.5 = 1.5 below, which is 50 percent.
    if (others.empty()) return 0;
    double below = 0;
    for (std::int64_t o : others)
        below += o < own ? 1.0 : o == own ? 0.5 : 0.0;
    return 100.0 * below / static_cast<double>(others.size());
}

// One random strategy's draw of `kept` records out of `total` for one issue:
// only the records that win matter, so each of them is drawn in turn with
// the chance a uniformly random subset of that size gives it, knowing how
// many of the ones before were taken. `firstRecords` records equal the draw;
// `secondRecords` have 7 hits.
void DrawRandom(std::mt19937_64& rng, std::int64_t total, std::int64_t kept, std::int64_t firstRecords,
                std::int64_t secondRecords, std::int64_t& first, std::int64_t& second) {
    first = second = 0;
    std::int64_t taken = 0, seen = 0;
    // This is selection sampling. The winning records are taken as the first ones in the order,
    // and each is kept with chance (kept - taken) / (total - seen). Example: total 10, kept 3: the
    // first record is kept with 3/10, then the next with 2/9 if it was taken or 3/9 if not. The
    // loop stops early once all `kept` slots are filled.
    for (std::int64_t r = 0; r < firstRecords + secondRecords && taken < kept; ++r, ++seen) {
        if (Uniform(rng) * static_cast<double>(total - seen) < static_cast<double>(kept - taken)) {
            ++taken;
            // The first `firstRecords` indices are the records equal to the draw; the rest are the
            // 7-hit records.
            ++(r < firstRecords ? first : second);
        }
    }
}

} // namespace

// The p-values are sorted ascending; the stable sort leaves ties in index order. The k-th smallest
// is multiplied by (m - k) and capped at 1, and a running maximum keeps the adjusted values from
// falling. Example: ps {0.01, 0.04, 0.03}, at 1: 0.03, then 0.06, then max(0.06, 0.04) = 0.06 is
// returned. An `at` not in `ps` gives 1.
double TBacktestLog::Holm(const std::vector<double>& ps, std::size_t at) {
    std::vector<std::size_t> order(ps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&ps](std::size_t a, std::size_t b) { return ps[a] < ps[b]; });
    double adjusted = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        adjusted = std::max(adjusted, std::min(1.0, static_cast<double>(order.size() - k) * ps[order[k]]));
        if (order[k] == at) return adjusted;
    }
    return 1;
}

// Only lines of five tab-separated fields whose two p parse in 0..1 survive the rewrite. The entry
// is appended last, so its position in `range` is `range.size() - 1`, which `Run` passes to
// `Holm`.
TStatus TBacktestLog::Record(const std::string& file, const TEntry& entry, std::vector<TEntry>& range) {
    // A second process back-testing on the same database reads and rewrites
    // the log too: one at a time, or an entry would be lost.
    const TFileLock lock(file + ".lock");
    range.clear();
    std::string bytes, out;
    if (TFileSystem::Real().Exists(file))
        if (TStatus st = TFileSystem::Real().ReadAll(file, bytes); !st) return st;
    for (const std::string& line : SplitLines(bytes)) {
        const std::vector<std::string> f = SplitText(line, "\t");
        if (f.size() != 5) continue; // not ours: dropped
        TEntry e{f[0], f[1], f[2], 1, 1};
        // Written and read without the locale: a window under a comma locale and qdg-cli share the file.
        const auto number = [](const std::string& text, double& v) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            return ec == std::errc() && end == text.data() + text.size() && v >= 0 && v <= 1;
        };
        if (!number(f[3], e.PBetter) || !number(f[4], e.PWorse)) continue; // not ours: dropped
        // The older line of this range and strategy is dropped, so the new entry takes its place
        // rather than counting twice.
        if (e.From == entry.From && e.To == entry.To && e.Strategy == entry.Strategy) continue;
        if (e.From == entry.From && e.To == entry.To) range.push_back(e);
        out += line + "\n";
    }
    range.push_back(entry);
    char ps[64];
    // `to_chars` writes the shortest text that reads back to the same double, so `from_chars` in
    // the reading loop recovers each p exactly. PBetter is limited to the first 30 bytes and
    // PWorse to the rest of the buffer.
    char* end = std::to_chars(ps, ps + 30, entry.PBetter).ptr;
    *end++ = '\t';
    end = std::to_chars(end, ps + sizeof ps - 1, entry.PWorse).ptr;
    out += entry.From + "\t" + entry.To + "\t" + entry.Strategy + "\t" + std::string(ps, end) + "\n";
    return TFileSystem::Real().WriteAtomic(file, out);
}

// This takes the same lock as `Record`, so a removal cannot interleave with another process's read
// and rewrite. A missing file is no error for `std::filesystem::remove`.
TStatus TBacktestLog::Clear(const std::string& file) {
    const TFileLock lock(file + ".lock");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) return TStatus::Error("无法删除回测记录 " + file + "：" + ec.message());
    return {};
}

// Every field is hashed followed by a 0xFF separator, so "ab" then "c" and "a" then "bc" hash
// differently. The space counts are hashed as the raw bytes of each `uint32_t`. The result is 16
// hex digits.
std::string TBacktest::StrategyKey(const TFilterFactory& chain, const std::vector<std::uint32_t>& space) {
    // Over the text of the chain and the counts of the space.
    std::uint64_t h = kFnvOffset;
    const auto add = [&h](std::string_view bytes) {
        FnvAdd(h, bytes.data(), bytes.size());
        const unsigned char separator = 0xFF; // a byte no UTF-8 text holds
        FnvAdd(h, &separator, 1);
    };
    for (int f = 0; f < chain.Count(); ++f) {
        add(chain.Item(f)->Name);
        // The panel keeps settings in their stored form ("a;b;"), a project file
        // read back as lines ("a\rb\r"): one strategy either way.
        std::string settings = TFilter::LinesToStored(chain.Item(f)->Settings);
        // Trailing ';' are stripped, so stored settings with or without their last separator give
        // the same key.
        while (!settings.empty() && settings.back() == ';')
            settings.pop_back();
        add(settings);
        add(std::to_string(chain.Item(f)->InTotal));
    }
    // The chain's total check is part of the strategy: the same filters with another total range
    // give another key.
    add(std::to_string(chain.TotalOn) + ":" + std::to_string(chain.TotalMin) + "~" + std::to_string(chain.TotalMax));
    for (std::uint32_t n : space)
        add(std::string_view(reinterpret_cast<const char*>(&n), sizeof n));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// `PastIssue` is set before `PrepareAll`, so the kinds that read one issue's data are prepared for
// past issues. The question callback continues only when `Ask` exists and answers yes; otherwise
// the refusal text is kept and preparation fails. A failure clears the flag again. It ends
// Cancelled when someone was asked and declined, and Format when nobody could be asked.
TStatus TBacktest::RunRequest(TdmLottery& db, TFilterFactory& chain, const TBacktestRequest& request,
                              TBacktestResult& out, TProgress* progress) {
    out = {};
    if (chain.Count() == 0) return TStatus::Format("对不起，请先设置过滤条件！");
    chain.Data.PastIssue = true;
    std::string refused;
    const bool prepared = chain.PrepareAll([&](const std::string& question) {
        if (request.Ask && request.Ask(question)) return true;
        refused = UnpreparedStatement(question);
        return false;
    });
    if (!prepared) {
        chain.Data.PastIssue = false;
        return request.Ask ? TStatus::Cancelled(refused) : TStatus::Format(refused);
    }
    TBacktestOptions o = request.Options;
    // With only one end given, an empty From stays below every issue. An empty To becomes "\xff",
    // which `std::string` compares as unsigned char and so sorts above any issue text.
    if (!request.From.empty() || !request.To.empty()) {
        o.From = request.From;
        o.To = request.To.empty() ? std::string("\xff") : request.To;
    } else if (TStatus st = LastDrawn(db, request.Last, o.From, o.To); !st) {
        return st;
    }
    return Run(db, chain, request.Space, o, out, progress);
}

TStatus TBacktest::LastDrawn(TdmLottery& db, int count, std::string& from, std::string& to) {
    std::vector<TLotIssueInfo> issues;
    if (!TLotIssue(db).GetDrawnRange("", "\xff", issues)) return TStatus::Error("对不起，读取开奖数据失败！");
    if (issues.empty()) return TStatus::NotFound("数据库中没有已开奖的期号。");
    // A count below 1 is taken as 1, and one above the drawn issues takes them all. Example: 5
    // drawn issues and count 30 give n = 5, so `from` is the first issue.
    const std::size_t n = std::min(issues.size(), static_cast<std::size_t>(std::max(count, 1)));
    from = issues[issues.size() - n].Issue;
    to = issues.back().Issue;
    return {};
}

namespace {

// The chain's settings fitted to `draws` at `coverage` percent, each filter by
// its own batch fitting; false (the filter's name and problem in `why`) when
// one cannot be prepared with them.
bool FitChain(TFilterFactory& chain, const std::vector<std::string>& original, const TArrBinChipF& draws, int coverage,
              std::string& why) {
    // The percent is handed to the batch set multiplied by 100, for example 95 becomes 9500.
    TBatFltSet set;
    set.Bets = draws;
    set.Coverage = coverage * 100;
    for (std::size_t f = 0; f < original.size(); ++f) {
        TFilter& filter = *chain.Item(static_cast<int>(f));
        // Each filter is fitted from its saved settings, not from an earlier fit, so repeated fits
        // per issue never build on one another. The fitted lines are joined with CRLF and
        // prepared. The first filter that fails stops the fit and is named in `why`.
        std::vector<std::string> lines = TFilter::SplitSettings(original[f]);
        filter.AutoSet(lines, set);
        std::string settings;
        for (const std::string& line : lines)
            settings += (settings.empty() ? "" : "\r\n") + line;
        filter.Settings = settings;
        if (!filter.Prepare()) {
            why = filter.Name + (filter.Problem.empty() ? "" : "（" + filter.Problem + "）");
            return false;
        }
    }
    return true;
}

// A filter that fits ranges per issue: the settings are the issue's, not the saved ones.
class TFittedFilter : public TFilter {
public:
    // `ReadsIssue` makes the walk prepare this filter for each issue, and its `ParseConditions`
    // runs `Fit`, which refits and prepares the other filters. It reports base and super 0 for
    // every bet; its role is the fitting.
    TFittedFilter() { Name = "滚动拟合"; }
    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override { return Fit(); }
    void Evaluate(const TCurBet&, int& base, int& super) const override { base = super = 0; }
    std::function<bool()> Fit;
};

} // namespace

TStatus TBacktest::WalkForward(TdmLottery& db, TFilterFactory& chain, const std::vector<std::uint32_t>& space,
                               const TBacktestOptions& o, TBacktestResult& out, TProgress* progress) {
    std::vector<TLotIssueInfo> drawn;
    if (!TLotIssue(db).GetDrawnRange("", "\xff", drawn)) return TStatus::Error("对不起，读取开奖数据失败！");
    // A result counts as a whole draw when its first eight characters are all codes 0 to 3;
    // shorter results never do.
    const auto whole = [](const std::string& r) { return r.size() >= 8 && r.find_first_not_of("0123") >= 8; };
    std::vector<std::string> original;
    for (int f = 0; f < chain.Count(); ++f)
        original.push_back(chain.Item(f)->Settings);
    const int filters = chain.Count();
    // `restore` removes the filters added after the saved ones (the fitter) and re-prepares every
    // filter from its saved settings. It runs on every way out after fitting starts.
    const auto restore = [&] {
        while (chain.Count() > filters)
            (void)chain.TakeLast();
        for (int f = 0; f < filters; ++f) {
            chain.Item(f)->Settings = original[static_cast<std::size_t>(f)];
            (void)chain.Item(f)->Prepare();
        }
    };
    const std::string from = std::min(o.From, o.To), to = std::max(o.From, o.To);

    // In-sample: fitted once on the range's own draws, then judged as usual.
    TArrBinChipF rangeDraws;
    for (const TLotIssueInfo& info : drawn)
        if (info.Issue >= from && info.Issue <= to && whole(info.Result))
            rangeDraws.push_back(TAChipFunc::TextToChip(info.Result));
    TBacktestOptions plain = o;
    plain.WalkForward = 0;
    plain.LogFile.clear();
    std::string why;
    TBacktestResult inSample;
    // When no fit can be made, `why` says so and the in-sample figures stay zero. When the fit
    // succeeds, `why` is cleared, and a failing run still restores the chain before returning.
    if (rangeDraws.empty()) {
        why = "区间内没有完整的开奖号码";
    } else if (FitChain(chain, original, rangeDraws, o.Coverage, why)) {
        why.clear();
        const TStatus st = Run(db, chain, space, plain, inSample, progress);
        if (!st) {
            restore();
            return st;
        }
    }

    // Out-of-sample: before each issue the ranges are fitted from the draws
    // strictly before it. A filter of the chain's own does the fitting where
    // the walk prepares the issue's filters, so an issue that cannot be fitted
    // is not judged and says why.
    auto fitted = std::make_unique<TFittedFilter>();
    TFittedFilter* fitter = fitted.get();
    // The fitter's name and these settings enter `StrategyKey`, so each window and coverage is
    // logged as a strategy of its own.
    fitter->Settings = std::to_string(o.WalkForward) + ":" + std::to_string(o.Coverage); // a strategy of its own
    // `chain.Data.Issue` is the issue the walk is preparing. The window is built from the newest
    // draws down, keeping whole draws strictly before that issue until `WalkForward` are found.
    // Fewer than that, or a chain that cannot be prepared after the fit, makes the issue unjudged
    // with `Problem` saying why.
    fitter->Fit = [&]() {
        const std::string& current = chain.Data.Issue;
        TArrBinChipF before;
        for (auto it = drawn.rbegin(); it != drawn.rend() && static_cast<int>(before.size()) < o.WalkForward; ++it)
            if (it->Issue < current && whole(it->Result)) before.push_back(TAChipFunc::TextToChip(it->Result));
        if (static_cast<int>(before.size()) < o.WalkForward) {
            fitter->Problem = "第 " + current + " 期之前不足 " + std::to_string(o.WalkForward) + " 期开奖号码";
            return false;
        }
        std::string problem;
        if (!FitChain(chain, original, before, o.Coverage, problem)) {
            fitter->Problem = "拟合后无法设置：" + problem;
            return false;
        }
        return true;
    };
    chain.Add(std::move(fitted));
    // Only the out-of-sample run is logged and Holm-corrected.
    plain.LogFile = o.LogFile;
    const TStatus st = Run(db, chain, space, plain, out, progress);
    restore();
    if (!st) return st;
    TBacktestSummary& s = out.Summary;
    s.WalkForward = o.WalkForward;
    s.Coverage = o.Coverage;
    s.InSampleNet = inSample.Summary.Net;
    s.InSampleReturn = inSample.Summary.Return;
    s.InSampleFirstHits = inSample.Summary.FirstHits;
    s.InSampleProblem = why;
    return {};
}

TStatus TBacktest::Run(TdmLottery& db, TFilterFactory& chain, const std::vector<std::uint32_t>& space,
                       const TBacktestOptions& o, TBacktestResult& out, TProgress* progress) {
    out = {};
    // The options are checked before any walk: multiple 1..99, 0..10000 random strategies, a
    // window of 0..1000 and coverage 1..100.
    if (o.Multiple < 1 || o.Multiple > kBacktestMaxMultiple)
        return TStatus::Format("投注倍数应为 1 至 " + std::to_string(kBacktestMaxMultiple) + "。");
    if (o.Random < 0 || o.Random > kBacktestMaxRandom)
        return TStatus::Format("随机对比次数应为 0 至 " + std::to_string(kBacktestMaxRandom) + "。");
    if (o.WalkForward < 0 || o.WalkForward > kBacktestMaxWindow)
        return TStatus::Format("滚动拟合的期数应为 0 至 " + std::to_string(kBacktestMaxWindow) + "。");
    if (o.Coverage < 1 || o.Coverage > 100) return TStatus::Format("拟合覆盖率应为 1 至 100。");
    // `WalkForward` calls `Run` again with the window set to 0, so this delegation happens once.
    if (o.WalkForward > 0) return WalkForward(db, chain, space, o, out, progress);
    if (space.size() != static_cast<std::size_t>(kSingleBetCount))
        return TStatus::Format("投注范围不是 65536 注的计数表。");
    std::int64_t total = 0;
    for (std::uint32_t n : space)
        total += n;
    if (total == 0) return TStatus::Format("对不起，投注范围为空，请先设置投注！");
    TBacktestSummary& s = out.Summary;
    s.InputBets = total;
    s.Random = o.Random;

    // Each issue is judged with what was known before its draw: data the
    // settings carry for one issue (odds, tips, a past draw) is the judged
    // issue's. The flag is the chain's until the walk ends; then the kinds
    // that carry such data are prepared from their settings again.
    struct TPastIssue {
        // This guard keeps `PastIssue` set for the whole walk and clears it on every return,
        // errors included. The kinds that carry one issue's data are then prepared from their own
        // settings again.
        TFilterFactory& Chain;
        explicit TPastIssue(TFilterFactory& c) : Chain(c) { Chain.Data.PastIssue = true; }
        ~TPastIssue() {
            Chain.Data.PastIssue = false;
            for (int f = 0; f < Chain.Count(); ++f)
                if (CarriedDataOf(Chain.Item(f)->Name) != TCarriedData::Nothing) (void)Chain.Item(f)->Prepare();
        }
    } past(chain);
    // Settings-only chains judge every issue alike: their verdict is made once.
    bool readsIssue = false;
    // When any filter is prepared per issue, the chain is judged inside the walk for each issue;
    // otherwise it is judged once here.
    for (int f = 0; f < chain.Count(); ++f)
        readsIssue = readsIssue || PreparedPerIssue(*chain.Item(f));
    const TNeededIndices needed = NeededOf(space);
    std::vector<std::uint8_t> removes(kSingleBetCount, 0);
    std::int64_t kept = 0;
    int keptLines = 0;
    // A nonzero `removes[i]` marks line i as removed. `kept` sums the records of the space,
    // duplicates included, while `keptLines` counts distinct lines. Example: a kept line with
    // count 3 adds 3 to `kept` and 1 to `keptLines`. An empty chain removes nothing.
    auto judge = [&] {
        if (chain.Count() > 0)
            chain.JudgeAll(needed, removes);
        else
            std::fill(removes.begin(), removes.end(), 0);
        kept = 0;
        keptLines = 0;
        for (std::size_t i = 0; i < space.size(); ++i) {
            kept += removes[i] ? 0 : space[i];
            keptLines += !removes[i] && space[i] > 0;
        }
    };
    if (!readsIssue) judge();

    // The random strategies draw from one generator in issue order, so the same seed and range
    // give the same strategies.
    std::mt19937_64 rng(o.Seed);
    const std::size_t randoms = static_cast<std::size_t>(o.Random);
    std::vector<std::int64_t> randomCum(randoms, 0), randomFirst(randoms, 0), randomSecond(randoms, 0), median(randoms);
    const std::int64_t mult = o.Multiple;
    std::int64_t cumulative = 0;

    const std::string from = std::min(o.From, o.To), to = std::max(o.From, o.To);
    std::string problem;
    std::set<std::string> fixedData;
    const bool walked = TFilterValidation::WalkHistory(
        db, from, to, chain,
        [&](const TLotIssueInfo& info, const TCurBet& draw, const std::vector<bool>& judges) {
            TBacktestIssue row;
            row.Issue = info.Issue;
            row.Result = info.Result;
            for (int f = 0; f < chain.Count(); ++f)
                if (!judges[static_cast<std::size_t>(f)]) {
                    // The filter and, where it says, why: "波胆赔率过滤（第 N 期没有波胆赔率数据）".
                    std::string why = chain.Item(f)->Problem;
                    // The trailing full stop is dropped so the reason nests inside the
                    // parentheses.
                    if (why.ends_with("。")) why.resize(why.size() - std::string_view("。").size());
                    row.Unprepared += (row.Unprepared.empty() ? "" : "、") + chain.Item(f)->Name +
                                      (why.empty() ? "" : "（" + why + "）");
                }
            row.Judged = row.Unprepared.empty();
            // A draw with fewer than eight codes (an issue called off in part) cannot be bet on.
            const bool whole = info.Result.size() >= 8 && info.Result.find_first_not_of("0123") >= 8;
            if (!whole) row.Unprepared = "开奖号码不完整";
            row.Judged = row.Judged && whole;
            // An unjudged row carries the running net forward and draws no random strategies, so
            // the generator's sequence depends only on the judged issues.
            if (!row.Judged) {
                row.CumulativeNet = cumulative;
                out.Issues.push_back(std::move(row));
                return;
            }
            if (readsIssue) judge();
            // The filters whose settings still hold one issue's data are gathered in a set, sorted
            // and without repeats. A non-empty set makes `Judge` return FixedData.
            for (int f = 0; f < chain.Count(); ++f)
                if (const std::string& fixed = chain.Item(f)->FixedIssueData; !fixed.empty())
                    fixedData.insert(chain.Item(f)->Name + "（" + fixed + "）");
            const int d = draw.Index;
            // `firstRecords` counts the draw's own line in the space, and `secondRecords` counts
            // its neighbours that differ in one position. Hits count records, so a kept draw line
            // with count 2 gives `FirstLines` 2.
            std::int64_t firstRecords = space[static_cast<std::size_t>(d)], secondRecords = 0;
            row.FirstLines = removes[static_cast<std::size_t>(d)] ? 0 : firstRecords;
            ForEachNeighbour(d, [&](int n) {
                const std::uint32_t c = space[static_cast<std::size_t>(n)];
                secondRecords += c;
                if (!removes[static_cast<std::size_t>(n)]) row.SecondLines += c;
            });
            row.Kept = kept;
            // Example: 100 kept bets at multiple 3 cost 100 × 3 × 2 = 600 yuan.
            row.Cost = kept * mult * kYuanPerBet;
            const std::int64_t bonus1 = info.Bonus1, bonus2 = info.Bonus2;
            // Prizes are known when at least one bonus is positive and every prize actually won
            // has a positive bonus. Example: bonus1 0, bonus2 50 and one first-prize line make the
            // issue unknown.
            row.PrizeKnown = (bonus1 > 0 || bonus2 > 0) && !(row.FirstLines > 0 && bonus1 <= 0) &&
                             !(row.SecondLines > 0 && bonus2 <= 0);
            row.Winnings = mult * (std::max<std::int64_t>(bonus1, 0) * row.FirstLines +
                                   std::max<std::int64_t>(bonus2, 0) * row.SecondLines);
            row.Net = row.Winnings - row.Cost;

            // `Chance` and `Expected` are set together and only when the issue has odds. The
            // summary relies on this when it reads `*row.Expected` under a check of `Chance`.
            const TLineChances chances = TLineChances::ForIssue(db, info.Issue);
            if (chances.Known()) {
                const TSetChance c = SetChance(chances, space, removes.data());
                row.Chance = c.First;
                row.Expected = c.Second;
                // Buying the favourites instead: as many of the space's most probable
                // lines (ties in index order, as MostProbableLines takes them). The
                // draw is among them when fewer lines than that come before it.
                if (keptLines > 0 && space[static_cast<std::size_t>(d)] > 0) {
                    const double own = chances.Of(d);
                    int before = 0;
                    // Lines of the space more probable than the draw, and equal ones with a lower
                    // index, are counted until the count reaches `keptLines`. Example: keptLines
                    // 10 and 9 such lines means the draw is held.
                    for (int i = 0; i < kSingleBetCount && before < keptLines; ++i)
                        if (space[static_cast<std::size_t>(i)] > 0) {
                            const double p = chances.Of(i);
                            before += p > own || (p == own && i < d);
                        }
                    row.FavouritesKept = before < keptLines;
                }
            }

            // Each random strategy keeps as many records as the chain did this issue. Its hits
            // always accumulate, but its money only does on priced issues, as the chain's
            // `cumulative` does.
            for (std::size_t r = 0; r < randoms; ++r) {
                std::int64_t first = 0, second = 0;
                DrawRandom(rng, total, kept, firstRecords, secondRecords, first, second);
                randomFirst[r] += first;
                randomSecond[r] += second;
                if (row.PrizeKnown)
                    randomCum[r] += mult * (std::max<std::int64_t>(bonus1, 0) * first +
                                            std::max<std::int64_t>(bonus2, 0) * second) -
                                    row.Cost;
            }
            if (row.PrizeKnown) cumulative += row.Net;
            row.CumulativeNet = cumulative;
            if (randoms > 0) {
                median = randomCum;
                // `nth_element` at randoms / 2 takes the upper middle for an even count: of 4
                // strategies, the third smallest.
                std::nth_element(median.begin(), median.begin() + static_cast<std::ptrdiff_t>(randoms / 2),
                                 median.end());
                row.RandomMedianCumulativeNet = median[randoms / 2];
            }
            out.Issues.push_back(std::move(row));
        },
        problem, progress, kInfo);
    // A cancel empties `out`. Any other failure of the walk reports its problem as NotFound.
    if (!walked) {
        if (progress && progress->Cancelled()) {
            out = {};
            return TStatus::Cancelled(kCancelled);
        }
        return TStatus::NotFound(problem);
    }

    for (const std::string& name : fixedData)
        s.FixedData += (s.FixedData.empty() ? "" : "、") + name;
    // `Issues` counts every row, judged or not; only judged rows enter the sums below.
    s.Issues = static_cast<int>(out.Issues.size());
    std::int64_t high = 0;
    int dry = 0;
    double brier = 0;
    for (const TBacktestIssue& row : out.Issues) {
        if (!row.Judged) continue;
        ++s.Judged;
        s.FirstHits += static_cast<int>(row.FirstLines);
        s.SecondHits += row.SecondLines;
        // Unjudged issues are skipped and neither break nor extend a dry run. Example: hit, miss,
        // unjudged, miss gives 2.
        dry = row.FirstLines + row.SecondLines > 0 ? 0 : dry + 1;
        s.LongestDry = std::max(s.LongestDry, dry);
        if (row.PrizeKnown) {
            s.Cost += row.Cost;
            s.Winnings += row.Winnings;
            // `high` starts at 0, so a net that only falls is measured from 0. Example: a net of
            // 100 followed by -50 gives a drawdown of 150.
            high = std::max(high, row.CumulativeNet);
            s.MaxDrawdown = std::max(s.MaxDrawdown, high - row.CumulativeNet);
        } else {
            ++s.PrizeUnknown;
        }
        if (row.Chance) {
            ++s.WithOdds;
            s.PredictedFirst += *row.Chance;
            s.PredictedFirstSd += *row.Chance * (1 - *row.Chance);
            s.FavouritesFirst += row.FavouritesKept ? 1 : 0;
            s.PredictedSecond += *row.Expected;
            s.ActualFirst += row.DrawKept() ? 1 : 0;
            s.ActualSecond += row.SecondLines;
            const double miss = *row.Chance - (row.DrawKept() ? 1.0 : 0.0);
            brier += miss * miss;
        }
    }
    s.Net = s.Winnings - s.Cost;
    s.Return = s.Cost > 0 ? static_cast<double>(s.Winnings) / static_cast<double>(s.Cost) : 0;
    s.Brier = s.WithOdds > 0 ? brier / s.WithOdds : 0;
    s.PredictedFirstSd = std::sqrt(s.PredictedFirstSd);
    if (s.WithOdds > 0) {
        const double rate = static_cast<double>(s.ActualFirst) / s.WithOdds;
        // Forecasting the range's own rate r for every issue scores r(1 - r). Example: r 0.2 gives
        // 0.16, and a Brier of 0.12 gives a skill of 0.25.
        if (rate > 0 && rate < 1) s.BrierSkill = 1 - s.Brier / (rate * (1 - rate));
    }
    // The intervals: the priced issues drawn again with replacement.
    std::vector<const TBacktestIssue*> priced;
    for (const TBacktestIssue& row : out.Issues)
        if (row.Judged && row.PrizeKnown) priced.push_back(&row);
    if (!priced.empty()) {
        // This is a second generator from a fixed mix of the seed, so the resampling is
        // reproducible and leaves the random-strategy stream untouched.
        std::mt19937_64 resample(o.Seed ^ 0x9E3779B97F4A7C15ULL);
        std::vector<std::int64_t> nets(kBootstrap);
        std::vector<double> returns(kBootstrap);
        for (int b = 0; b < kBootstrap; ++b) {
            std::int64_t cost = 0, won = 0;
            for (std::size_t i = 0; i < priced.size(); ++i) {
                const TBacktestIssue& row =
                    *priced[static_cast<std::size_t>(Uniform(resample) * static_cast<double>(priced.size()))];
                cost += row.Cost;
                won += row.Winnings;
            }
            nets[static_cast<std::size_t>(b)] = won - cost;
            returns[static_cast<std::size_t>(b)] = cost > 0 ? static_cast<double>(won) / static_cast<double>(cost) : 0;
        }
        std::sort(nets.begin(), nets.end());
        std::sort(returns.begin(), returns.end());
        // With 1000 resamples these are the sorted positions 25 and 974.
        const std::size_t lo = kBootstrap / 40, hi = kBootstrap - 1 - kBootstrap / 40; // 2.5 % and 97.5 %
        s.NetLow = nets[lo];
        s.NetHigh = nets[hi];
        s.ReturnLow = returns[lo];
        s.ReturnHigh = returns[hi];
    }
    // Both flags stay false when nothing was judged.
    bool all = s.Judged > 0, none = s.Judged > 0;
    for (const TBacktestIssue& row : out.Issues) {
        if (!row.Judged) continue;
        all = all && row.Kept == total;
        none = none && row.Kept == 0;
    }
    s.KeptAll = all;
    s.KeptNone = none;
    if (randoms > 0) {
        s.RandomNets = randomCum;
        std::int64_t atLeast = 0, atMost = 0, firstSum = 0;
        for (std::size_t r = 0; r < randoms; ++r) {
            s.RandomPrizeHits.push_back(randomFirst[r] + randomSecond[r]);
            // Ties count on both sides. Example: 999 random strategies with 9 at or above the
            // chain's first hits give PBetter = 10 / 1000 = 0.01.
            atLeast += randomFirst[r] >= s.FirstHits ? 1 : 0;
            atMost += randomFirst[r] <= s.FirstHits ? 1 : 0;
            firstSum += randomFirst[r];
        }
        s.NetBetter = BetterThan(s.Net, s.RandomNets);
        s.HitsBetter = BetterThan(s.FirstHits + s.SecondHits, s.RandomPrizeHits);
        // The strategy itself counts as one of the R + 1: p is never below 1 / (R + 1).
        s.PBetter = static_cast<double>(1 + atLeast) / static_cast<double>(randoms + 1);
        s.PWorse = static_cast<double>(1 + atMost) / static_cast<double>(randoms + 1);
        s.RandomMeanFirstHits = static_cast<double>(firstSum) / static_cast<double>(randoms);
    }
    // Without a log, or when recording fails, the corrected p equal the raw ones.
    s.PBetterHolm = s.PBetter;
    s.PWorseHolm = s.PWorse;
    // Only a run compared with random strategies has p to record. A failed record keeps its
    // message in `LogProblem`, and the uncorrected p then stand.
    if (!o.LogFile.empty() && randoms > 0) {
        std::vector<TBacktestLog::TEntry> range;
        const TStatus logged =
            TBacktestLog::Record(o.LogFile, {from, to, StrategyKey(chain, space), s.PBetter, s.PWorse}, range);
        if (!logged) {
            s.LogProblem = logged.Message();
        } else {
            std::vector<double> better, worse;
            for (const TBacktestLog::TEntry& e : range) {
                better.push_back(e.PBetter);
                worse.push_back(e.PWorse);
            }
            s.Strategies = static_cast<int>(range.size());
            s.PBetterHolm = TBacktestLog::Holm(better, range.size() - 1);
            s.PWorseHolm = TBacktestLog::Holm(worse, range.size() - 1);
        }
    }
    return {};
}

// The order matters: the checks that make p meaningless come before any p, and Better is tested
// before Worse.
TBacktest::TVerdict TBacktest::Judge(const TBacktestSummary& s) {
    if (s.Judged == 0) return TVerdict::NoIssues;
    if (!s.FixedData.empty()) return TVerdict::FixedData;
    if (s.KeptNone) return TVerdict::KeepsNothing;
    if (s.KeptAll) return TVerdict::KeepsAll;
    if (s.Random == 0) return TVerdict::NotCompared;
    if (s.Random < kBacktestMinRandom) return TVerdict::TooFewRandom;
    if (s.PBetterHolm <= kBacktestLevel) return TVerdict::Better;
    if (s.PWorseHolm <= kBacktestLevel) return TVerdict::Worse;
    return TVerdict::NoDifference;
}

} // namespace qdg
