#pragma once

#include "core/Status.h"
#include "data/Odds.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

class TChipStream;
class TdmLottery;

// Where the chances of an issue's lines come from.
enum class TChanceSource { None, Score, Goals, Mixed };

// The chance of each of the 65,536 lines of an issue from its odds, the
// bookmaker's margin removed. A match takes its sixteen score odds (inverse
// odds scaled to sum 1); where those are incomplete, the two sides' goal-count
// odds (each side scaled to sum 1, the sides taken as independent). A match
// with neither leaves the issue without chances: none is made up.
class TLineChances {
public:
    // Per match the chance of each score, index home * 4 + away (codes 0..3).
    using TMatchChances = std::array<std::array<double, 16>, kMatchCount>;

    TLineChances() = default;
    // Null where the issue has no such odds (or they are incomplete).
    static TLineChances FromOdds(const TScoreOdds* score, const TGoalOdds* goals);
    // From the database texts of the two kinds (empty or holding a 0: missing).
    static TLineChances FromTexts(std::string_view betScore, std::string_view betJqs);
    static TLineChances ForIssue(TdmLottery& db, const std::string& issue);

    bool Known() const { return source_ != TChanceSource::None; }
    TChanceSource Source() const { return source_; }
    // "比分", "进球数" or "比分+进球数"; "无赔率数据" when unknown.
    std::string SourceText() const;
    // The odds the chances rest on, for a tooltip.
    std::string SourceNote() const;
    const TMatchChances& Matches() const { return match_; }

    // The chance that line `index` is drawn.
    double Of(int index) const { return line_[static_cast<std::size_t>(index)]; }
    // The chance that the draw differs from line `index` in exactly one
    // position: the line then has 7 hits.
    double NearOf(int index) const { return near_[static_cast<std::size_t>(index)]; }

private:
    void Build();

    TChanceSource source_ = TChanceSource::None;
    TMatchChances match_{};
    std::vector<double> line_, near_;
};

// What a result set may win under the odds.
struct TSetChance {
    bool Known = false;
    double First = 0;  // the chance that it holds the winning line
    double Second = 0; // the expected number of its lines with 7 hits
};

// Over bet counts (kSingleBetCount entries, one per line): a line counts once
// for the first prize, and as often as it occurs for the second. Lines that
// `removes` marks (kSingleBetCount entries, when given) are not in the set.
TSetChance SetChance(const TLineChances& chances, const std::vector<std::uint32_t>& counts,
                     const std::uint8_t* removes = nullptr);
// Of a result stream.
TStatus StreamChance(TChipStream& stream, const TLineChances& chances, TSetChance& out);
// An expected number of lines: "12.3", or two significant digits below one ("0.031").
std::string ExpectationText(double lines);
// "中奖概率：一等奖 x.xx%，二等奖期望 y.y 注", or the reason there is none.
std::string ChanceText(const TSetChance& chance);
// A chance as a percentage with enough places to show a small one.
std::string PercentText(double chance);

// The lines of `counts` the user would keep for the first prize: the `keep`
// most probable (keep > 0), or else the fewest whose chances reach `reach`
// (0..1). Most probable first; ties in index order.
std::vector<int> MostProbableLines(const TLineChances& chances, const std::vector<std::uint32_t>& counts, int keep,
                                   double reach);

} // namespace qdg
