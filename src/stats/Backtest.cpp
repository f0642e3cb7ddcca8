#include "stats/Backtest.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/FilterValidation.h"
#include "stats/LineChance.h"
#include "stats/StatPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

namespace qdg {

namespace {

// The lines that differ from `index` in exactly one position: 24 of them.
template <class Fn> void ForEachNeighbour(int index, Fn&& fn) {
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
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

// Percent of `others` below `own`, ties counted half.
double BetterThan(std::int64_t own, const std::vector<std::int64_t>& others) {
    if (others.empty()) return 0;
    double below = 0;
    for (std::int64_t o : others)
        below += o < own ? 1.0 : o == own ? 0.5 : 0.0;
    return 100.0 * below / static_cast<double>(others.size());
}

std::string Fixed(double v, int places) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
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
    for (std::int64_t r = 0; r < firstRecords + secondRecords && taken < kept; ++r, ++seen) {
        if (Uniform(rng) * static_cast<double>(total - seen) < static_cast<double>(kept - taken)) {
            ++taken;
            ++(r < firstRecords ? first : second);
        }
    }
}

} // namespace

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

TStatus TBacktestLog::Record(const std::string& file, const TEntry& entry, std::vector<TEntry>& range) {
    range.clear();
    std::string bytes, out;
    if (TFileSystem::Real().Exists(file))
        if (TStatus st = TFileSystem::Real().ReadAll(file, bytes); !st) return st;
    for (const std::string& line : SplitLines(bytes)) {
        const std::vector<std::string> f = SplitText(line, "\t");
        if (f.size() != 5) continue; // not ours: dropped
        TEntry e{f[0], f[1], f[2], std::atof(f[3].c_str()), std::atof(f[4].c_str())};
        if (e.From == entry.From && e.To == entry.To && e.Strategy == entry.Strategy) continue;
        if (e.From == entry.From && e.To == entry.To) range.push_back(e);
        out += line + "\n";
    }
    range.push_back(entry);
    char ps[64];
    std::snprintf(ps, sizeof ps, "%.17g\t%.17g", entry.PBetter, entry.PWorse);
    out += entry.From + "\t" + entry.To + "\t" + entry.Strategy + "\t" + ps + "\n";
    return TFileSystem::Real().WriteAtomic(file, out);
}

TStatus TBacktestLog::Clear(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) return TStatus::Error("无法删除回测记录 " + file + "：" + ec.message());
    return {};
}

std::string TBacktest::StrategyKey(const TFilterFactory& chain, const std::vector<std::uint32_t>& space) {
    // FNV-1a over the text of the chain and the counts of the space.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto add = [&h](std::string_view bytes) {
        for (unsigned char c : bytes)
            h = (h ^ c) * 0x100000001b3ULL;
        h = (h ^ 0xFF) * 0x100000001b3ULL; // a separator no text holds
    };
    for (int f = 0; f < chain.Count(); ++f) {
        add(chain.Item(f)->Name);
        add(chain.Item(f)->Settings);
        add(std::to_string(chain.Item(f)->InTotal));
    }
    add(std::to_string(chain.TotalOn) + ":" + std::to_string(chain.TotalMin) + "~" + std::to_string(chain.TotalMax));
    for (std::uint32_t n : space)
        add(std::string_view(reinterpret_cast<const char*>(&n), sizeof n));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

TStatus TBacktest::LastDrawn(TdmLottery& db, int count, std::string& from, std::string& to) {
    std::vector<TLotIssueInfo> issues;
    if (!TLotIssue(db).GetDrawnRange("", "\xff", issues)) return TStatus::Error("对不起，读取开奖数据失败！");
    if (issues.empty()) return TStatus::NotFound("数据库中没有已开奖的期号。");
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
    TBatFltSet set;
    set.Bets = draws;
    set.Coverage = coverage * 100;
    for (std::size_t f = 0; f < original.size(); ++f) {
        TFilter& filter = *chain.Item(static_cast<int>(f));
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
    const auto whole = [](const std::string& r) { return r.size() >= 8 && r.find_first_not_of("0123") >= 8; };
    std::vector<std::string> original;
    for (int f = 0; f < chain.Count(); ++f)
        original.push_back(chain.Item(f)->Settings);
    const int filters = chain.Count();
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
    if (!rangeDraws.empty() && FitChain(chain, original, rangeDraws, o.Coverage, why)) {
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
    std::string issue;
    auto fitted = std::make_unique<TFittedFilter>();
    TFittedFilter* fitter = fitted.get();
    fitter->Settings = std::to_string(o.WalkForward) + ":" + std::to_string(o.Coverage); // a strategy of its own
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
    return {};
}

TStatus TBacktest::Run(TdmLottery& db, TFilterFactory& chain, const std::vector<std::uint32_t>& space,
                       const TBacktestOptions& o, TBacktestResult& out, TProgress* progress) {
    out = {};
    if (o.Multiple < 1 || o.Multiple > kBacktestMaxMultiple)
        return TStatus::Format("投注倍数应为 1 至 " + std::to_string(kBacktestMaxMultiple) + "。");
    if (o.Random < 0 || o.Random > kBacktestMaxRandom)
        return TStatus::Format("随机对比次数应为 0 至 " + std::to_string(kBacktestMaxRandom) + "。");
    if (o.WalkForward < 0 || o.WalkForward > kBacktestMaxWindow)
        return TStatus::Format("滚动拟合的期数应为 0 至 " + std::to_string(kBacktestMaxWindow) + "。");
    if (o.Coverage < 1 || o.Coverage > 100) return TStatus::Format("拟合覆盖率应为 1 至 100。");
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
    for (int f = 0; f < chain.Count(); ++f)
        readsIssue = readsIssue || PreparedPerIssue(*chain.Item(f));
    const TNeededIndices needed = NeededOf(space);
    std::vector<std::uint8_t> removes(kSingleBetCount, 0);
    std::int64_t kept = 0;
    int keptLines = 0;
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
                    if (why.ends_with("。")) why.resize(why.size() - std::string_view("。").size());
                    row.Unprepared += (row.Unprepared.empty() ? "" : "、") + chain.Item(f)->Name +
                                      (why.empty() ? "" : "（" + why + "）");
                }
            row.Judged = row.Unprepared.empty();
            // A draw with fewer than eight codes (an issue called off in part) cannot be bet on.
            const bool whole = info.Result.size() >= 8 && info.Result.find_first_not_of("0123") >= 8;
            if (!whole) row.Unprepared = "开奖号码不完整";
            row.Judged = row.Judged && whole;
            if (!row.Judged) {
                row.CumulativeNet = cumulative;
                out.Issues.push_back(std::move(row));
                return;
            }
            if (readsIssue) judge();
            for (int f = 0; f < chain.Count(); ++f)
                if (const std::string& fixed = chain.Item(f)->FixedIssueData; !fixed.empty())
                    fixedData.insert(chain.Item(f)->Name + "（" + fixed + "）");
            const int d = draw.Index;
            std::int64_t firstRecords = space[static_cast<std::size_t>(d)], secondRecords = 0;
            row.FirstLines = removes[static_cast<std::size_t>(d)] ? 0 : firstRecords;
            ForEachNeighbour(d, [&](int n) {
                const std::uint32_t c = space[static_cast<std::size_t>(n)];
                secondRecords += c;
                if (!removes[static_cast<std::size_t>(n)]) row.SecondLines += c;
            });
            row.Kept = kept;
            row.Cost = kept * mult * kYuanPerBet;
            const std::int64_t bonus1 = info.Bonus1, bonus2 = info.Bonus2;
            row.PrizeKnown = (bonus1 > 0 || bonus2 > 0) && !(row.FirstLines > 0 && bonus1 <= 0) &&
                             !(row.SecondLines > 0 && bonus2 <= 0);
            row.Winnings = mult * (std::max<std::int64_t>(bonus1, 0) * row.FirstLines +
                                   std::max<std::int64_t>(bonus2, 0) * row.SecondLines);
            row.Net = row.Winnings - row.Cost;

            const TLineChances chances = TLineChances::ForIssue(db, info.Issue);
            if (chances.Known()) {
                const TSetChance c = SetChance(chances, space, removes.data());
                row.Chance = c.First;
                row.Expected = c.Second;
                // Buying the favourites instead: as many of the space's most probable lines.
                if (keptLines > 0)
                    for (int line : MostProbableLines(chances, space, keptLines, 0))
                        row.FavouritesKept = row.FavouritesKept || line == d;
            }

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
                std::nth_element(median.begin(), median.begin() + static_cast<std::ptrdiff_t>(randoms / 2),
                                 median.end());
                row.RandomMedianCumulativeNet = median[randoms / 2];
            }
            out.Issues.push_back(std::move(row));
        },
        problem, progress, kInfo);
    if (!walked) {
        if (progress && progress->Cancelled()) {
            out = {};
            return TStatus::Cancelled(kCancelled);
        }
        return TStatus::NotFound(problem);
    }

    for (const std::string& name : fixedData)
        s.FixedData += (s.FixedData.empty() ? "" : "、") + name;
    s.Issues = static_cast<int>(out.Issues.size());
    std::int64_t high = 0;
    int dry = 0;
    double brier = 0;
    for (const TBacktestIssue& row : out.Issues) {
        if (!row.Judged) continue;
        ++s.Judged;
        s.FirstHits += static_cast<int>(row.FirstLines);
        s.SecondHits += row.SecondLines;
        dry = row.FirstLines + row.SecondLines > 0 ? 0 : dry + 1;
        s.LongestDry = std::max(s.LongestDry, dry);
        if (row.PrizeKnown) {
            s.Cost += row.Cost;
            s.Winnings += row.Winnings;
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
        if (rate > 0 && rate < 1) s.BrierSkill = 1 - s.Brier / (rate * (1 - rate));
    }
    // The intervals: the priced issues drawn again with replacement.
    std::vector<const TBacktestIssue*> priced;
    for (const TBacktestIssue& row : out.Issues)
        if (row.Judged && row.PrizeKnown) priced.push_back(&row);
    if (!priced.empty()) {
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
        const std::size_t lo = kBootstrap / 40, hi = kBootstrap - 1 - kBootstrap / 40; // 2.5 % and 97.5 %
        s.NetLow = nets[lo];
        s.NetHigh = nets[hi];
        s.ReturnLow = returns[lo];
        s.ReturnHigh = returns[hi];
    }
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
    s.PBetterHolm = s.PBetter;
    s.PWorseHolm = s.PWorse;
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

namespace {

std::string PText(double p) {
    return Fixed(p, 4);
}

} // namespace

std::string TBacktest::Verdict(const TBacktestSummary& s) {
    std::string text;
    switch (Judge(s)) {
    case TVerdict::NoIssues:
        return "区间内没有能够回测的期号。";
    case TVerdict::FixedData:
        text = "设置中含有固定数据，回测结果不可信：" + s.FixedData +
               " 的设置保存的是某一期的数据，无法换成各期自己的数据，不作结论。";
        break;
    case TVerdict::KeepsNothing:
        text = "过滤策略在回测的每一期都滤掉了全部投注：一注也没有买，无从与随机选号比较。";
        break;
    case TVerdict::KeepsAll:
        text = "过滤策略在回测的每一期都保留了全部投注：等于买下整个投注范围，没有可以检验的过滤效果。";
        break;
    case TVerdict::NotCompared:
        text = "未与随机选号对比，不作结论。";
        break;
    case TVerdict::TooFewRandom:
        text = "随机对比次数太少（至少 " + std::to_string(kBacktestMinRandom) + " 次），不作结论。";
        break;
    case TVerdict::Better:
        text = "过滤策略的一等奖命中明显多于同注数的随机选号（p(好于)=" + PText(s.PBetterHolm) + "，不大于 0.05）。";
        break;
    case TVerdict::Worse:
        text = "过滤策略的一等奖命中明显少于同注数的随机选号（p(不如)=" + PText(s.PWorseHolm) +
               "，不大于 0.05）：过滤条件滤掉开奖号码的次数比随机选号还多。";
        break;
    case TVerdict::NoDifference:
        text = "过滤策略的一等奖命中与同注数的随机选号没有明显差别（p(好于)=" + PText(s.PBetterHolm) +
               "，p(不如)=" + PText(s.PWorseHolm) + "，都大于 0.05）。";
        break;
    }
    if (s.Random > 0 && !s.KeptNone && !s.KeptAll)
        text += "检验的是一等奖命中次数：本策略 " + std::to_string(s.FirstHits) + " 次，" + std::to_string(s.Random) +
                " 个同注数随机选号平均 " + Fixed(s.RandomMeanFirstHits, 2) + " 次。净收益好于 " +
                Fixed(s.NetBetter, 1) + "% 的随机选号（仅供参考，不是检验）。";
    if (s.Strategies > 1 && !s.KeptNone && !s.KeptAll)
        text += "本区间已回测 " + std::to_string(s.Strategies) +
                " 个不同策略，p 已按策略个数校正（Holm）：试得越多，碰巧显得好的越多。";
    if (s.PrizeUnknown > 0) text += std::to_string(s.PrizeUnknown) + " 期奖金未知，未计入金额。";
    if (s.Judged < s.Issues)
        text += std::to_string(s.Issues - s.Judged) + " 期因过滤条件无法设置或开奖号码不完整未参加回测。";
    return text;
}

std::string TBacktest::SummaryText(const TBacktestSummary& s) {
    std::string t;
    t += "期数=" + std::to_string(s.Issues) + "（回测 " + std::to_string(s.Judged) + " 期，奖金未知 " +
         std::to_string(s.PrizeUnknown) + " 期）\n";
    t += "成本=" + std::to_string(s.Cost) + "\n";
    t += "奖金=" + std::to_string(s.Winnings) + "\n";
    t += "净收益=" + std::to_string(s.Net) + "\n";
    t += "回报率=" + Fixed(s.Return * 100, 2) + "%\n";
    if (s.Judged > s.PrizeUnknown) {
        t += "净收益95%区间=" + std::to_string(s.NetLow) + " 至 " + std::to_string(s.NetHigh) + "（按期重抽样 " +
             std::to_string(kBootstrap) + " 次）\n";
        t += "回报率95%区间=" + Fixed(s.ReturnLow * 100, 2) + "% 至 " + Fixed(s.ReturnHigh * 100, 2) + "%\n";
    }
    t += "一等奖=" + std::to_string(s.FirstHits) + "\n";
    t += "二等奖=" + std::to_string(s.SecondHits) + "\n";
    t += "最长未中=" + std::to_string(s.LongestDry) + " 期\n";
    t += "最大回撤=" + std::to_string(s.MaxDrawdown) + "\n";
    if (s.Random > 0) {
        t += "随机对比=" + std::to_string(s.Random) + " 个同注数随机选号，平均一等奖 " +
             Fixed(s.RandomMeanFirstHits, 2) + " 次\n";
        t += "检验=一等奖命中次数与随机选号比较（单侧，p = (1 + 随机选号中命中不少于/不多于本策略的个数) / (随机选号数 "
             "+ "
             "1)）\n";
        t += "p(好于)=" + PText(s.PBetter) + "\n";
        t += "p(不如)=" + PText(s.PWorse) + "\n";
        if (s.Strategies > 0)
            t += "本区间已回测=" + std::to_string(s.Strategies) +
                 " 个不同策略；按此校正（Holm）后 p(好于)=" + PText(s.PBetterHolm) +
                 "，p(不如)=" + PText(s.PWorseHolm) + "\n";
        else if (!s.LogProblem.empty())
            t += "本区间已回测=未能记录（" + s.LogProblem + "），p 未按其他策略校正\n";
        t += "净收益排位=好于 " + Fixed(s.NetBetter, 1) + "% 的随机选号（仅供参考）\n";
        t += "中奖注数排位=好于 " + Fixed(s.HitsBetter, 1) + "% 的随机选号（仅供参考）\n";
    } else {
        t += "随机对比=未对比\n";
    }
    if (s.WithOdds > 0) {
        const double low = std::max(0.0, s.PredictedFirst - 1.96 * s.PredictedFirstSd);
        t += "预测一等奖=" + Fixed(s.PredictedFirst, 3) + "（实际 " + std::to_string(s.ActualFirst) + "，" +
             std::to_string(s.WithOdds) + " 期有赔率；赔率可信时实际次数约 95% 落在 " + Fixed(low, 2) + " 至 " +
             Fixed(s.PredictedFirst + 1.96 * s.PredictedFirstSd, 2) + "）\n";
        t += "预测二等奖=" + Fixed(s.PredictedSecond, 1) + "（实际 " + std::to_string(s.ActualSecond) + "）\n";
        t += "Brier=" + Fixed(s.Brier, 4) + "\n";
        t += "Brier技能分=" +
             (s.BrierSkill ? Fixed(*s.BrierSkill, 3) + "（与每期都报本区间的保留率相比，大于 0 才是赔率多告诉了些什么）"
                           : std::string("无法计算（区间内开奖号码全被保留或全被滤除）")) +
             "\n";
        t += "按概率选同注数=一等奖 " + std::to_string(s.FavouritesFirst) + " 次（本策略 " +
             std::to_string(s.ActualFirst) + " 次，同 " + std::to_string(s.WithOdds) +
             " 期，每期买同样多注最可能的号码）\n";
    } else {
        t += "Brier=无赔率数据\n";
    }
    if (s.WalkForward > 0)
        t += "滚动拟合=每期用之前 " + std::to_string(s.WalkForward) + " 期开奖号码按 " + std::to_string(s.Coverage) +
             "% 覆盖率拟合范围（样本外，以上各项均为此结果）；用整个区间的开奖号码一次拟合（样本内）：净收益 " +
             std::to_string(s.InSampleNet) + "，回报率 " + Fixed(s.InSampleReturn * 100, 2) + "%，一等奖 " +
             std::to_string(s.InSampleFirstHits) + " 次\n";
    t += "结论=" + Verdict(s) + "\n";
    return t;
}

namespace {

std::string ChanceCell(const TBacktestIssue& row) {
    return row.Chance ? PercentText(*row.Chance) : std::string("无赔率数据");
}

// A CSV field, quoted where its text needs it.
std::string CsvField(const std::string& text, bool always = false) {
    if (!always && text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A chart of the page, inline: the picture without its XML declaration.
std::string InlineSvg(const std::string& title, const std::vector<TChartPoint>& points, bool bars) {
    std::string svg = ChartSvg(title, points, bars);
    const std::size_t at = svg.find("<svg");
    return at == std::string::npos ? svg : svg.substr(at);
}

std::string MoneyCell(const TBacktestIssue& row, std::int64_t value) {
    return row.PrizeKnown ? std::to_string(value) : std::string(TBacktest::kPrizeUnknown);
}

// The cells of an issue's line; an issue not judged has its reason in the third.
std::vector<std::string> IssueFields(const TBacktestIssue& row) {
    if (!row.Judged) return {row.Issue, row.Result, "未回测：" + row.Unprepared};
    return {row.Issue,
            row.Result,
            std::to_string(row.Kept),
            std::to_string(row.Cost),
            row.DrawKept() ? "保留" : "滤除",
            std::to_string(row.SecondLines),
            MoneyCell(row, row.Winnings),
            MoneyCell(row, row.Net),
            ChanceCell(row)};
}

} // namespace

std::string TBacktest::IssueLine(const TBacktestIssue& row) {
    std::string line;
    for (const std::string& field : IssueFields(row))
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

std::string TBacktest::Csv(const TBacktestResult& r) {
    std::string csv = "期号,开奖号码,保留注数,成本,开奖号码去留,7场命中注数,奖金,净收益,一等奖概率,说明\r\n";
    for (const TBacktestIssue& row : r.Issues) {
        std::vector<std::string> fields = IssueFields(row);
        // The reason an issue was not judged goes under 说明.
        if (!row.Judged)
            fields = {fields[0], fields[1], "", "", "", "", "", "", "", fields[2]};
        else
            fields.emplace_back();
        for (std::size_t i = 0; i < fields.size(); ++i)
            csv += (i ? "," : "") + CsvField(fields[i]);
        csv += "\r\n";
    }
    csv += "\r\n";
    for (const std::string& line : SplitLines(SummaryText(r.Summary))) {
        const std::size_t eq = line.find('=');
        csv += CsvField(line.substr(0, eq)) + "," + CsvField(line.substr(eq + 1), true) + "\r\n";
    }
    return csv;
}

std::vector<TChartPoint> TBacktest::RandomHistogram(const TBacktestSummary& s, int bins, std::int64_t& low,
                                                    std::int64_t& width, int& strategyBin) {
    std::vector<TChartPoint> points;
    strategyBin = -1;
    low = width = 0;
    if (s.RandomNets.empty() || bins <= 0) return points;
    const auto [lo, hi] = std::minmax_element(s.RandomNets.begin(), s.RandomNets.end());
    low = std::min(*lo, s.Net);
    const std::int64_t high = std::max(*hi, s.Net);
    width = std::max<std::int64_t>(1, (high - low) / bins + 1);
    points.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b)
        points[static_cast<std::size_t>(b)].Label = std::to_string(low + width * b);
    for (std::int64_t net : s.RandomNets)
        points[static_cast<std::size_t>((net - low) / width)].Value += 1;
    strategyBin = static_cast<int>((s.Net - low) / width);
    return points;
}

std::string TBacktest::Html(const TBacktestResult& r) {
    const TBacktestSummary& s = r.Summary;
    std::string html = "<p><b>" + Xml(Verdict(s)) +
                       "</b></p>\r\n<table border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"3\" align=\"center\">\r\n";
    for (const std::string& line : SplitLines(SummaryText(s))) {
        const std::size_t eq = line.find('=');
        if (line.starts_with("结论=")) continue;
        html += "<tr><td>" + Xml(line.substr(0, eq)) + "</td><td>" + Xml(line.substr(eq + 1)) + "</td></tr>\r\n";
    }
    html += "</table>\r\n";
    std::vector<TChartPoint> own, random;
    for (const TBacktestIssue& row : r.Issues) {
        if (!row.Judged) continue;
        own.push_back({row.Issue, static_cast<double>(row.CumulativeNet)});
        random.push_back({row.Issue, static_cast<double>(row.RandomMedianCumulativeNet)});
    }
    html += "<p align=\"center\">" + InlineSvg("累计净收益（本策略）", own, false) + "</p>\r\n";
    if (s.Random > 0) {
        html += "<p align=\"center\">" + InlineSvg("累计净收益（随机选号中位数）", random, false) + "</p>\r\n";
        std::int64_t low = 0, width = 0;
        int mark = -1;
        const std::vector<TChartPoint> bins = RandomHistogram(s, 20, low, width, mark);
        html += "<p align=\"center\">" +
                InlineSvg("随机选号净收益分布（本策略在 " + std::to_string(low + width * mark) + " 起的一栏）", bins,
                          true) +
                "</p>\r\n";
    }
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\"><tr "
            "bgcolor=\"#F3F3F3\"><td>期号</td><td>开奖号码</td><td>保留注数</td><td>成本</td><td>开奖号码去留</td>"
            "<td>7场命中</td><td>奖金</td><td>净收益</td><td>一等奖概率</td></tr>\r\n";
    for (const TBacktestIssue& row : r.Issues) {
        html += "<tr align=\"center\"><td>" + Xml(row.Issue) + "</td><td>" + Xml(row.Result) + "</td>";
        if (!row.Judged) {
            html += "<td colspan=\"7\">未回测：" + Xml(row.Unprepared) + "</td></tr>\r\n";
            continue;
        }
        html += "<td>" + std::to_string(row.Kept) + "</td><td>" + std::to_string(row.Cost) + "</td><td>" +
                (row.DrawKept() ? "<font color=red>保留</font>" : "滤除") + "</td><td>" +
                std::to_string(row.SecondLines) + "</td><td>" + MoneyCell(row, row.Winnings) + "</td><td>" +
                MoneyCell(row, row.Net) + "</td><td>" + ChanceCell(row) + "</td></tr>\r\n";
    }
    return html + "</table>\r\n";
}

} // namespace qdg
