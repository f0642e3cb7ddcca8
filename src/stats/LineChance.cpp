#include "stats/LineChance.h"

#include "bets/ChipStream.h"
#include "data/Fixtures.h"
#include "filters/FilterRun.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// A match's score chances from its score odds, "3" standing for three or
// more (cells beyond 3, where a feed has them, fold into 3); false when a
// score of the sixteen has no odds.
bool ScoreChances(const std::array<TOdds, 45>& odds, std::array<double, 16>& out) {
    out.fill(0);
    for (int h = 0; h <= 4; ++h)
        for (int a = 0; a <= 4; ++a) {
            const TOdds v = odds[static_cast<std::size_t>(h * 10 + a)];
            if (v > 0) out[static_cast<std::size_t>(std::min(h, 3) * 4 + std::min(a, 3))] += 10000.0 / double(v);
        }
    double sum = 0;
    for (double p : out) {
        if (p <= 0) return false;
        sum += p;
    }
    for (double& p : out)
        p /= sum;
    return true;
}

// One side's goal chances from its four goal-count odds; false when one is missing.
bool GoalChances(const std::array<TOdds, 4>& odds, std::array<double, 4>& out) {
    double sum = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        if (odds[c] <= 0) return false;
        out[c] = 10000.0 / double(odds[c]);
        sum += out[c];
    }
    for (double& p : out)
        p /= sum;
    return true;
}

} // namespace

TLineChances TLineChances::FromOdds(const TScoreOdds* score, const TGoalOdds* goals) {
    TLineChances c;
    bool byScore = false, byGoals = false;
    for (std::size_t m = 0; m < kMatchCount; ++m) {
        if (score && ScoreChances((*score)[m], c.match_[m])) {
            byScore = true;
            continue;
        }
        std::array<double, 4> home{}, away{};
        if (!goals || !GoalChances((*goals)[2 * m], home) || !GoalChances((*goals)[2 * m + 1], away)) return {};
        for (std::size_t h = 0; h < 4; ++h)
            for (std::size_t a = 0; a < 4; ++a)
                c.match_[m][h * 4 + a] = home[h] * away[a];
        byGoals = true;
    }
    c.source_ = byScore && byGoals ? TChanceSource::Mixed : byScore ? TChanceSource::Score : TChanceSource::Goals;
    c.Build();
    return c;
}

TLineChances TLineChances::FromTexts(std::string_view betScore, std::string_view betJqs) {
    TScoreOdds score{};
    TGoalOdds goals{};
    const bool haveScore = !betScore.empty() && TEuroBet::ParseBetScore(betScore, score).Ok();
    const bool haveGoals = !betJqs.empty() && TEuroBet::ParseBetJqs(betJqs, goals).Ok();
    return FromOdds(haveScore ? &score : nullptr, haveGoals ? &goals : nullptr);
}

TLineChances TLineChances::ForIssue(TdmLottery& db, const std::string& issue) {
    TLotFixtures fixtures(db);
    return FromTexts(fixtures.GetOdds(issue, TOddsKind::Score), fixtures.GetOdds(issue, TOddsKind::GoalCount));
}

void TLineChances::Build() {
    // The chance of each match value and of its six neighbours (one of the
    // two codes changed), then every line as a product of four: the chance
    // of the lines next to a line is a sum over the match that differs.
    std::array<std::array<double, 16>, kMatchCount> near{};
    for (std::size_t m = 0; m < kMatchCount; ++m)
        for (std::size_t v = 0; v < 16; ++v)
            for (std::size_t c = 0; c < 4; ++c) {
                if (c != v / 4) near[m][v] += match_[m][c * 4 + v % 4];
                if (c != v % 4) near[m][v] += match_[m][(v / 4) * 4 + c];
            }
    line_.assign(kSingleBetCount, 0);
    near_.assign(kSingleBetCount, 0);
    for (std::size_t i = 0; i < kSingleBetCount; ++i) {
        // Match k is the k-th group of four bits from the top of the index.
        const std::size_t v0 = i >> 12, v1 = (i >> 8) & 15, v2 = (i >> 4) & 15, v3 = i & 15;
        const double p0 = match_[0][v0], p1 = match_[1][v1], p2 = match_[2][v2], p3 = match_[3][v3];
        line_[i] = p0 * p1 * p2 * p3;
        near_[i] = near[0][v0] * p1 * p2 * p3 + p0 * near[1][v1] * p2 * p3 + p0 * p1 * near[2][v2] * p3 +
                   p0 * p1 * p2 * near[3][v3];
    }
}

std::string TLineChances::SourceText() const {
    switch (source_) {
    case TChanceSource::Score:
        return "比分";
    case TChanceSource::Goals:
        return "进球数";
    case TChanceSource::Mixed:
        return "比分+进球数";
    case TChanceSource::None:
        break;
    }
    return "无赔率数据";
}

std::string TLineChances::SourceNote() const {
    switch (source_) {
    case TChanceSource::Score:
        return "按本期比分赔率计算（已去除庄家抽水）";
    case TChanceSource::Goals:
        return "按本期进球数赔率计算（已去除庄家抽水，假设主客队进球相互独立）";
    case TChanceSource::Mixed:
        return "有比分赔率的场次按比分赔率，其余按进球数赔率计算（已去除庄家抽水，假设主客队进球相互独立）";
    case TChanceSource::None:
        break;
    }
    return "本期没有完整的比分赔率或进球数赔率";
}

TSetChance SetChance(const TLineChances& chances, const std::vector<std::uint32_t>& counts,
                     const std::uint8_t* removes) {
    TSetChance out;
    if (!chances.Known() || counts.size() != kSingleBetCount) return out;
    out.Known = true;
    for (int i = 0; i < kSingleBetCount; ++i) {
        const std::uint32_t n = counts[static_cast<std::size_t>(i)];
        if (n == 0 || (removes && removes[i])) continue;
        out.First += chances.Of(i);
        out.Second += n * chances.NearOf(i);
    }
    return out;
}

TStatus StreamChance(TChipStream& stream, const TLineChances& chances, TSetChance& out) {
    out = {};
    if (!chances.Known()) return {};
    std::vector<std::uint32_t> counts;
    std::int64_t odd = 0;
    if (TStatus st = CountSingleBets(stream, counts, odd); !st) return st;
    out = SetChance(chances, counts);
    return {};
}

namespace {

// `value` with `places` decimals from `threshold` on; below it (but not 0)
// two significant digits, so that a small figure never reads as 0.
std::string FixedOrSignificant(double value, double threshold, int places, const char* suffix) {
    char text[40];
    if (value == 0 || value >= threshold)
        std::snprintf(text, sizeof text, "%.*f%s", places, value, suffix);
    else
        std::snprintf(text, sizeof text, "%.2g%s", value, suffix);
    return text;
}

} // namespace

std::string PercentText(double chance) {
    return FixedOrSignificant(chance * 100, 0.01, 2, "%");
}

std::string ExpectationText(double lines) {
    return FixedOrSignificant(lines, 1, 1, "");
}

std::string ChanceText(const TSetChance& chance) {
    if (!chance.Known) return "中奖概率：无赔率数据";
    return "中奖概率：一等奖 " + PercentText(chance.First) + "，二等奖期望 " + ExpectationText(chance.Second) + " 注";
}

std::vector<int> MostProbableLines(const TLineChances& chances, const std::vector<std::uint32_t>& counts, int keep,
                                   double reach) {
    std::vector<int> lines;
    if (!chances.Known() || counts.size() != kSingleBetCount) return lines;
    for (int i = 0; i < kSingleBetCount; ++i)
        if (counts[static_cast<std::size_t>(i)] != 0) lines.push_back(i);
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) { return chances.Of(a) > chances.Of(b); });
    if (keep > 0) {
        if (static_cast<std::size_t>(keep) < lines.size()) lines.resize(static_cast<std::size_t>(keep));
        return lines;
    }
    double sum = 0;
    std::size_t n = 0;
    // A reach just below the set's total is met within rounding.
    while (n < lines.size() && sum < reach - 1e-12)
        sum += chances.Of(lines[n++]);
    lines.resize(n);
    return lines;
}

} // namespace qdg
