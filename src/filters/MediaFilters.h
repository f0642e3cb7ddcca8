#pragma once

#include "filters/CountTable.h"

#include <string>
#include <vector>

namespace qdg {

// "超级媒体过滤": one condition per media tip, "Y|name|tip|4-6|2-8|保留":
// state, media name, tip, hit range, tolerance range, "保留" or "删除". A
// keep condition fails a bet whose hits on the tip lie outside the hit
// range, and at the super level too when outside the tolerance range; a
// remove condition fails inside them. Only lines marked "Y" count. Settings
// shorter than 500 characters naming a ".jsm" file are that file's content.
class TSupMTFilter : public TCountTableFilter {
public:
    TSupMTFilter();
    struct TCondition {
        TBinChip Tip{};
        std::int32_t HitMin = 0, HitMax = 0, TolMin = 0, TolMax = 0;
        bool Remove = false;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    // Whether settings are the path of a media-filter file.
    static bool IsFilePath(std::string_view settings);
    // A media-filter file named outright (batch media filtering): its
    // conditions are read from it whatever its name.
    std::string File;
    // 0 met, 1 failed the hit range, 2 failed the tolerance range too.
    static int Level(const TCondition& c, int hits);
};

// "超级媒体对比过滤": "A|tipA-B|tipB:-2~2|-4~4", the difference of the bet's
// hits on the two tips within the base range (and the super range).
// "媒体同对同错过滤": "TD:A|tipA-B|tipB:0~8", how many positions both tips
// get right ("TD"), wrong ("TC") or either ("DC") if the bet were the draw.
// The first line after the tolerance lines is the dialog's media list.
class TSupMCompFlt : public TCountTableFilter {
public:
    TSupMCompFlt();
    struct TCondition {
        TBinChip A{}, B{};
        std::string NameA, NameB; // the media, whose tips a past issue takes from its own
        int Item = 0;             // same-hit: 0 same right, 1 same wrong, 2 both
        std::int32_t Min = 0, Max = 0, SupMin = 0, SupMax = 0;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

protected:
    // The value of a condition for a bet.
    virtual int Value(const TCondition& c, const TBinChip& bet) const;
    virtual bool ParseLine(const std::string& line, TCondition& c) const;
    // The per-position contributions of a condition's value.
    virtual TSplitTable::TContributions Contributions(const TCondition& c) const;
    // A past issue's own tips of the condition's media; false (Problem set) when it has none.
    bool PastIssueTips(TCondition& c);
    bool hasSuper_ = true;
};

class TMtSameHitFlt : public TSupMCompFlt {
public:
    TMtSameHitFlt();
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

protected:
    int Value(const TCondition& c, const TBinChip& bet) const override;
    bool ParseLine(const std::string& line, TCondition& c) const override;
    TSplitTable::TContributions Contributions(const TCondition& c) const override;
};

} // namespace qdg
