/*
 * Builds the statistics behind the assistant that proposes filter settings. It produces a history
 * of values for one condition or for a chain's tolerance, a view to display them, and a range
 * covering `coverage` percent of them. Values are fixed point: whole counts are multiplied by
 * kStatUnit. ProposeStatRange turns the values into a histogram of distinct values, lets
 * TLotFunc::SuggestRange choose a span of ranks, and maps those ranks back to values.
 * AssistCondition takes its values from TStatCalc or from a media comparison, and AssistTolerance
 * walks the draw history through TFilterValidation::WalkHistory.
 */
#include "stats/Assist.h"

#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "filters/FilterKinds.h"
#include "filters/FilterValidation.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace qdg {

std::string TStatRange::Text() const {
    return StatText(Min) + "~" + StatText(Max);
}

// Only whole-unit ends convert: Min 3*kStatUnit and Max 7*kStatUnit give bounds 3 and 7. An end
// that is not a multiple of kStatUnit, or a quotient outside 32 bits, gives no bounds.
std::optional<grammar::TBounds> TStatRange::Whole() const {
    if (Min % kStatUnit != 0 || Max % kStatUnit != 0) return std::nullopt;
    const TStatValue low = Min / kStatUnit, high = Max / kStatUnit;
    if (low < INT32_MIN || high > INT32_MAX) return std::nullopt;
    return grammar::TBounds{static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)};
}

// Returns an empty string when no range can be proposed.
std::string ProposeRange(std::span<const TStatValue> values, int coverage) {
    const std::optional<TStatRange> range = ProposeStatRange(values, coverage);
    return range ? range->Text() : std::string();
}

std::optional<TStatRange> ProposeStatRange(std::span<const TStatValue> values, int coverage) {
    // The distinct values in order, and how often each occurs: the histogram
    // of their ranks, so fixed-point values (averages, odds) are served too.
    std::vector<TStatValue> sorted(values.begin(), values.end());
    // Sorted values {3,5,5,9} give distinct {3,5,9} with counts {1,2,1}.
    std::sort(sorted.begin(), sorted.end());
    std::vector<TStatValue> distinct;
    std::vector<std::int64_t> counts;
    for (TStatValue v : sorted) {
        if (distinct.empty() || distinct.back() != v) {
            distinct.push_back(v);
            counts.push_back(0);
        }
        ++counts.back();
    }
    // SuggestRange works on ranks rather than values, so uneven spacing between values does not
    // matter. Coverage is passed multiplied by 100.
    const std::string ranks = TLotFunc::SuggestRange(counts, false, 0, coverage * 100);
    grammar::TBounds at;
    // ParseBounds returns an empty string on success, and any complaint from it means no range.
    if (!grammar::ParseBounds(ranks, 0, static_cast<int>(distinct.size()) - 1, at).empty()) return std::nullopt;
    // Ranks 0~1 over distinct {3,5,9} give the range 3~5.
    return TStatRange{distinct[static_cast<std::size_t>(at.Min)], distinct[static_cast<std::size_t>(at.Max)]};
}

void TAssistResult::Propose(std::span<const TStatValue> values, int coverage) {
    Range = ProposeStatRange(values, coverage);
    Proposal = Range ? Range->Text() : std::string();
}

TStatus AssistCondition(TStatCalc& calc, const std::string& kind, const std::string& params, int coverage,
                        TAssistResult& out) {
    out = TAssistResult{};
    // Coverage is checked before anything else, so a bad value returns an empty result.
    if (coverage < 1 || coverage > 100) return TStatus::Format("对不起，有效覆盖范围应在 1～100 之间！");
    const TFilterKind* k = FindKind(kind);
    if (!k || !k->Stat) return TStatus::Format("对不起，“" + kind + "”没有可以统计的历史数据！");
    const TKindStat* stat = k->Stat;
    out.Caption = kind + "(" + params + ")";
    out.Shape = stat->Shape;
    if (stat->Shape == TStatShape::MediaPair) {
        // "A|B", or a two-letter code, one more character and "A|B" (同对同错).
        const bool coded = k->Name == std::string_view(kind::kSameHit);
        // For the same-hit kind, the first three characters are the code and one more character,
        // so the media start at index 3. Params of three or fewer characters are used whole.
        const std::string media = coded && params.size() > 3 ? params.substr(3) : params;
        const auto bar = media.find('|');
        if (bar == std::string::npos) return TStatus::Format("对不起，请指定两个要对比的媒体（媒体A|媒体B）！");
        // The code is upper-cased in ASCII, so "tc" and "TC" both select mode 1 and "DC" selects
        // mode 2. Anything else selects 0.
        std::string code = params.substr(0, std::min<std::size_t>(2, params.size()));
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        out.View = !coded ? MediaDiffView(calc, media.substr(0, bar), media.substr(bar + 1))
                          : SameHitView(calc, media.substr(0, bar), media.substr(bar + 1),
                                        code == "TC"   ? 1
                                        : code == "DC" ? 2
                                                       : 0);
        std::vector<TStatValue> values;
        // The chart's whole values are scaled into fixed point before a range is proposed.
        for (const TChartPoint& p : out.View.Points)
            values.push_back(static_cast<TStatValue>(p.Value) * kStatUnit);
        out.Propose(values, coverage);
        return TStatus();
    }
    // The other shapes first set the statistic item, and a refusal from SetItem is returned as it
    // is.
    if (TStatus s = calc.SetItem(k->StatId, params); !s) return s;
    if (stat->Shape == TStatShape::Pattern) {
        out.View = PatternTable(calc);
        // The pattern shape takes its proposal from the table's result text, so Range stays empty.
        out.Proposal = out.View.ResultText;
        return TStatus();
    }
    std::vector<TStatValue> values;
    out.View = ItemTable(calc, out.Caption, nullptr, &values);
    out.Propose(values, coverage);
    return TStatus();
}

TStatus AssistTolerance(TdmLottery& db, const std::string& from, const std::string& to, TFilterFactory& chain,
                        int index, int coverage, TAssistResult& out, TProgress* progress) {
    out = TAssistResult{};
    if (coverage < 1 || coverage > 100) return TStatus::Format("对不起，有效覆盖范围应在 1～100 之间！");
    // A negative index means the whole chain's total tolerance. An index past the end is refused.
    if (index >= chain.Count()) return TStatus::NotFound("对不起，过滤方案中没有这个过滤器！");
    // One filter is judged as a copy made from its settings, so the chain's own keeps its tolerance.
    TFilterFactory single(chain.Env());
    single.Data = chain.Data;
    // A negative index walks the chain itself. Otherwise the copy is walked, and its item 0 is the
    // filter prepared from the original's settings.
    TFilterFactory& judged = index < 0 ? chain : single;
    if (index >= 0) {
        const TFilter* original = chain.Item(index);
        TFilter* copy = single.GetFilter(original->Name);
        if (!copy) return TStatus::NotFound("对不起，过滤方案中没有这个过滤器！");
        copy->Settings = original->Settings;
        if (!copy->Prepare()) return TStatus::Format("过滤条件为空或设置错误，请检查后重试！");
    }
    const std::string item = index < 0 ? "总容错" : chain.Item(index)->Name;
    out.Caption = item + (index < 0 ? " 历史总容错统计" : " 历史容错统计");
    out.View.Content = stathtml::HeaderRow({item});
    std::vector<TStatValue> values;
    std::string problem;
    const bool walked = TFilterValidation::WalkHistory(
        db, from, to, judged,
        [&](const TLotIssueInfo& issue, const TCurBet& bet, const std::vector<bool>& judges) {
            // A condition outside the tolerance count (999999) counts as one, as in the chain's total.
            const auto counted = [](int a) { return a == 999999 ? 1 : a; };
            int count = 0;
            if (index >= 0) {
                // For a single filter, a draw where it takes no part is skipped entirely, so it
                // adds no value, row or point. The total instead sums JudgeRaw over the filters
                // that take part.
                if (!judges[0]) return;
                count = counted(judged.Item(0)->RawCount(bet, 1));
            } else {
                for (int f = 0; f < judged.Count(); ++f)
                    if (judges[static_cast<std::size_t>(f)]) count += counted(judged.Item(f)->JudgeRaw(bet));
            }
            // A count of 3 is stored as 3*kStatUnit but charted and listed as 3.
            const TStatValue v = TStatValue{count} * kStatUnit;
            values.push_back(v);
            out.View.Meet(v);
            out.View.Points.push_back(
                {issue.Issue.size() > 2 ? issue.Issue.substr(2) : issue.Issue, static_cast<double>(count)});
            out.View.Content += stathtml::DataRow(issue.Issue, issue.Result, {std::to_string(count)});
            out.Draws.emplace_back(issue.Issue, issue.Result);
        },
        problem, progress);
    // A cancel becomes Cancelled, and any other walk failure becomes NotFound carrying the walk's
    // message.
    if (!walked)
        return problem == TFilterValidation::kCancelled ? TStatus::Cancelled(problem) : TStatus::NotFound(problem);
    // The sum stays in fixed point, matching Min and Max, and RangeRow gets it together with the
    // number of draws.
    std::int64_t sum = 0;
    for (TStatValue v : values)
        sum += v;
    out.View.Content += stathtml::HeaderRow({item}) +
                        stathtml::RangeRow(out.View.Min, out.View.Max, sum, static_cast<std::int64_t>(values.size()));
    out.Propose(values, coverage);
    return TStatus();
}

} // namespace qdg
