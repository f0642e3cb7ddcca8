#pragma once

#include "filters/Filter.h"
#include "filters/GroupSpread.h"

#include <string>
#include <vector>

namespace qdg {

// The plug-in's one filter: the media-hit group distribution with its own
// tolerance lines.
class TGroupSpreadFilter : public TSupFilter {
public:
    TGroupSpreadFilter() { Name = "分组分布"; }

    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        spread_.Evaluate(bet.Packed, base, super);
    }
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

    // Tips of a ".jsm", ".txt" or ".zc" file, as texts; none for another
    // extension or a file that cannot be read.
    static std::vector<std::string> ReadTipFile(const std::string& path);
    // "310,32,0,31,01,12,3,03" -> "(310)(23)0(13)(01)(12)3(03)"; other texts as typed.
    static std::string InputToTip(const std::string& text);

private:
    TGroupSpread spread_;
};

} // namespace qdg
