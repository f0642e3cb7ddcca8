#include "stats/Assist.h"

#include "core/LotFunc.h"
#include "filters/FilterKinds.h"

#include <algorithm>
#include <vector>

namespace qdg {

std::string ProposeRange(std::span<const TStatValue> values, int coverage) {
    // The distinct values in order, and how often each occurs: the histogram
    // of their ranks, so fixed-point values (averages, odds) are served too.
    std::vector<TStatValue> sorted(values.begin(), values.end());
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
    const std::string ranks = TLotFunc::SuggestRange(counts, false, 0, coverage * 100);
    const auto tilde = ranks.find('~');
    if (tilde == std::string::npos) return {};
    const auto lo = static_cast<std::size_t>(std::stol(ranks.substr(0, tilde)));
    const auto hi = static_cast<std::size_t>(std::stol(ranks.substr(tilde + 1)));
    return StatText(distinct[lo]) + "~" + StatText(distinct[hi]);
}

TStatus AssistCondition(TStatCalc& calc, const std::string& kind, const std::string& params, int coverage,
                        TAssistResult& out) {
    out = TAssistResult{};
    if (coverage < 1 || coverage > 100) return TStatus::Format("对不起，有效覆盖范围应在 1～100 之间！");
    const TFilterKind* k = FindKind(kind);
    const int id = k ? k->StatId : TLotFunc::IndexOfName(kind);
    if (id < 0 || (id == 501 && TLotFunc::IndexOfName(params) <= 0))
        return TStatus::Format("对不起，“" + kind + "”没有可以统计的历史数据！");
    out.Caption = kind + "(" + params + ")";
    if (id == 633) {
        if (TStatus s = calc.SetItem(id, params); !s) return s;
        out.View = PatternTable(calc);
        out.Proposal = out.View.ResultText;
        return TStatus();
    }
    if (id == 623 || id == 625) {
        // "A|B" (623) or a two-letter code, one more character and "A|B" (625).
        const std::string media = id == 625 && params.size() > 3 ? params.substr(3) : params;
        const auto bar = media.find('|');
        if (bar == std::string::npos) return TStatus::Format("对不起，请指定两个要对比的媒体（媒体A|媒体B）！");
        std::string code = params.substr(0, std::min<std::size_t>(2, params.size()));
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        out.View = id == 623 ? MediaDiffView(calc, media.substr(0, bar), media.substr(bar + 1))
                             : SameHitView(calc, media.substr(0, bar), media.substr(bar + 1),
                                           code == "TC"   ? 1
                                           : code == "DC" ? 2
                                                          : 0);
        std::vector<TStatValue> values;
        for (const TChartPoint& p : out.View.Points)
            values.push_back(static_cast<TStatValue>(p.Value) * kStatUnit);
        out.Proposal = ProposeRange(values, coverage);
        return TStatus();
    }
    if (TStatus s = calc.SetItem(id, params); !s) return s;
    std::vector<TStatValue> values;
    out.View = ItemTable(calc, out.Caption, nullptr, &values);
    out.Proposal = ProposeRange(values, coverage);
    return TStatus();
}

} // namespace qdg
