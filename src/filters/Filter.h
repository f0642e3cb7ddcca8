#pragma once

#include "filters/CurBet.h"
#include "filters/DebugResult.h"
#include "filters/FilterData.h"
#include "filters/Grammar.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qdg {

// What the batch assistant rewrites ranges from: reference bets (as text and
// as masks), the share of them a range must keep (1/10000) and, when they are
// past draws, their issue range (first not after last).
struct TBatFltSet {
    std::vector<std::string> Texts;
    TArrBinChipF Bets;
    bool ExcludeOutliers = false; // handed over; no filter reads it
    int Coverage = 10000;
    std::string FirstIssue, LastIssue;
};

// Counters of the batch assistant's histogram: a value plus the filter's
// offset indexes it.
inline constexpr std::size_t kHistogramSize = 316;

// Whole-set evaluation walks the bet indices in blocks of consecutive
// indices, small enough that a block's columns stay in the first-level cache
// while every filter of the chain works on them.
inline constexpr std::size_t kBlockSize = 2048;
static_assert(kSingleBetCount % kBlockSize == 0);
// Counts of one block, entry i for bet index first + i.
using TCountBlock = std::span<std::int32_t, kBlockSize>;
// The bet indices a whole-set run needs: those of its single-bet records.
// Marked on first use, so that a chain whose kinds all evaluate whole blocks
// never pays for it (only the generic per-index evaluation asks).
class TNeededIndices {
public:
    // Calls its argument with every record of a run, a chunk at a time.
    using TWalk = std::function<void(const std::function<void(const TBinChip*, std::size_t)>&)>;
    explicit TNeededIndices(TWalk walk) : walk_(std::move(walk)) {}
    // Every bet index.
    static TNeededIndices All();
    bool operator[](std::size_t index) const {
        if (mask_.empty()) Mark();
        return mask_[index] != 0;
    }

private:
    void Mark() const;
    TWalk walk_;
    mutable std::vector<std::uint8_t> mask_;
};
using TIndexMask = const TNeededIndices&;

// One configured condition set that judges single bets. `Settings` holds
// optional tolerance lines ("E|min-max", then "S|min-max") and condition lines
// whose grammar belongs to the filter kind.
//
// Calling order: set Settings; Prepare() (false: the filter cannot be used);
// then Judge() or ExplainJudge() per bet. Judging changes no field.
class TFilter {
public:
    TFilter();
    virtual ~TFilter() = default;

    std::string Name = "过滤";
    std::string Settings;
    bool InTotal = false;
    bool TolOn = false;
    std::int32_t TolMin = 0, TolMax = 0;
    bool SupTolOn = false;
    std::int32_t SupTolMin = 0, SupTolMax = 0;
    bool ClampToOne = true;
    // The database and issue of the kinds that read them (null: none).
    const TFilterData* Data = nullptr;
    // Why the last Prepare failed, when the kind can say more than that its
    // settings are wrong (no past draws, no odds for the issue, the line its
    // grammar refuses).
    std::string Problem;
    // The kind's line grammar, set by the factory from the kind table (null
    // for a filter made otherwise: its refusals then give no Problem).
    const TLineGrammar* Grammar = nullptr;

    // --- the kind's own behaviour -----------------------------------------
    // Counts the conditions the bet fails (base) and those failing their wider
    // second range too (super). Stops once ExceedsTolerance(base) is true.
    virtual void Evaluate(const TCurBet& bet, int& base, int& super) const;
    // Resets the record; a kind fills one line per condition.
    virtual void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const;
    virtual bool IsReady() const { return true; }
    // True for kinds whose preparation reads what belongs to Data->Issue (its
    // odds, the draws before it): judging another issue prepares them again.
    virtual bool ReadsIssue() const { return false; }
    // Judging a past issue (Data->PastIssue): settings data of one issue comes from Data->Issue.
    bool PastIssue() const { return Data && Data->PastIssue; }
    // What the last preparation for a past issue had to take from the settings
    // as they stand although it belongs to one issue (a tip without a medium,
    // a pattern without its distance); empty when nothing.
    std::string FixedIssueData;
    // Builds the condition table from Settings. A plain filter has none and
    // cannot be prepared.
    [[nodiscard]] virtual bool ParseConditions() { return false; }
    [[nodiscard]] virtual bool ParseTolerance() { return true; }
    // Column-wise form of Evaluate: the counts of the bet indices first ..
    // first + kBlockSize - 1, into columns that arrive zeroed (the super
    // column only while a tolerance level is on; it is not read otherwise). Entries that
    // `needed` leaves out may hold anything; counts above the point where
    // Evaluate stops may differ, the judgement may not. The generic form calls
    // Evaluate once per needed index; a kind overrides it with loops over the
    // block (or says in a comment why the generic form is right for it).
    virtual void EvaluateBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const;
    // The counting of the total-tolerance assistant.
    virtual void EvaluateRaw(const TCurBet& bet, int& base, int& super) const { Evaluate(bet, base, super); }
    // Batch assistant: rewrites the ranges of `lines` from the bets; returns the lines changed.
    virtual int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set);

    // --- shared behaviour ----------------------------------------------------
    // Clears the tolerance fields, then ParseTolerance and ParseConditions.
    [[nodiscard]] bool Prepare();
    // 0 passes, above 0 fails (clamped to 1 unless ClampToOne is off).
    int Judge(const TCurBet& bet) const;
    int JudgeRaw(const TCurBet& bet) const;
    // Judge of the needed bet indices of a block, through EvaluateBlock;
    // `scratch` takes the super counts.
    void JudgeBlock(TIndexMask needed, int first, TCountBlock result, TCountBlock scratch) const;
    // Results of the built-in kinds lie in 0 .. kBlockResultMax, so that a
    // chain may add them up in 32 bits; StageBlock says whether they did.
    static constexpr std::int32_t kBlockResultMax = (1 << 20) - 1;
    // EvaluateBlock into cleared columns; true when the counts are the
    // results as they stand (no tolerance line, so only the clamp applies),
    // false when StageBlock must still turn them into results.
    bool CountBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const;
    bool StageBlock(TCountBlock base, TCountBlock super) const;
    // Untoleranced count: which 1 base, 2 super, else both. Widens the tolerance fields.
    int RawCount(const TCurBet& bet, int which);
    void ExplainJudge(const TCurBet& bet, bool listAll, TDebugResult& out) const;
    bool ExceedsTolerance(int count) const { return count > TolMax || (!TolOn && count > 0); }
    int AutoSet(std::vector<std::string>& lines, const TBatFltSet& set);

    // "E|0-2" with tag "e": bounds out; false when the line is not a tolerance line of that tag.
    [[nodiscard]] static bool ParseTolLine(std::string_view line, char tag, std::int32_t& lo, std::int32_t& hi);
    // A tolerance line that must be whole: the tag, whole numbers from 0, min <= max.
    [[nodiscard]] static bool ParseTolRange(std::string_view line, char tag, std::int32_t& lo, std::int32_t& hi) {
        return ParseTolLine(line, tag, lo, hi) && lo >= 0 && lo <= hi;
    }
    // CR becomes ";" and an LF after it BEL, so that a settings string fits one line.
    static std::string LinesToStored(std::string_view text);
    static std::string StoredToLines(std::string_view text);
    // Lines of a settings text in any of its forms (CR LF, CR, LF or ";").
    static std::vector<std::string> SplitSettings(std::string_view text);

    // --- pieces the statistic filters share -------------------------------
    // "min~max" (at most 10 characters after "~"); false when a bound is not an integer.
    [[nodiscard]] static bool ParseBounds(std::string_view text, std::int32_t& min, std::int32_t& max);
    // Inclusive, for every pair of bounds: an inverted range holds no value.
    static constexpr bool InRange(int value, std::int32_t min, std::int32_t max) {
        return value >= min && value <= max;
    }
    // Why the kind's grammar refuses `line`, kept in Problem; returns false so
    // that a parser can end with `return Refuse(line);`.
    bool Refuse(std::string_view line);
    // One explanation line: always for a failed condition, for a met one with listAll.
    static void ExplainCondition(TDebugResult& out, const std::string& line, int value, bool failed, bool listAll);
    // The batch assistant of a filter with one statistic per condition: for
    // each condition a histogram of offset + its value over the bets, a range
    // from SuggestRange, and the condition's line in `lines` given that range
    // after its last ":". Returns the lines changed.
    static int AutoRangeLines(std::vector<std::string>& lines, const TBatFltSet& set, std::size_t conditions,
                              int offset, const std::function<int(std::size_t, const TCodeChip&)>& valueOf,
                              const std::function<const std::string&(std::size_t)>& lineOf);

private:
    int Stage(int base, int super) const;
    bool StageTolerance(std::int32_t* result, const std::int32_t* super) const;
};

// Filters whose settings are tolerance lines and condition lines.
class TSupFilter : public TFilter {
public:
    std::vector<std::string> Lines;

    bool ParseConditions() override {
        SupTolOn = false;
        return true;
    }
    bool ParseTolerance() override;
    void Evaluate(const TCurBet&, int& base, int& super) const override { base = super = 0; }
};

} // namespace qdg
