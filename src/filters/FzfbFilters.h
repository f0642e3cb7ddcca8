#pragma once

#include "core/KindNames.h"
#include "filters/Filter.h"
#include "filters/GroupSpread.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

// The key under which the GroupSpread dialog saves its settings in a ".flt" file.
inline constexpr const char* kGroupSpreadKey = kind::kMediaHitDist;

// One group-distribution file (a ".flt" saved by the GroupSpread plug-in),
// judged by the program's own code. Settings is the file's path until
// preparation, then the settings read from it.
class TFzfbFilter : public TSupFilter {
public:
    TFzfbFilter() { Name = kind::kFzfbFile; }
    // The GroupSpread settings a file holds; empty when it is not such a file.
    static std::string ReadFile(const std::string& path);

    bool ParseTolerance() override { return true; }
    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        spread_.Evaluate(bet.Packed, base, super);
    }
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    // The generic per-index form is right: each bet is one pass over the tips.

private:
    TGroupSpread spread_;
};

// Groups of group-distribution files, each with the range of how many of its
// files may reject a bet: "0-1|a.flt|b.flt|c.flt".
class TBatFzfbFilter : public TSupFilter {
public:
    TBatFzfbFilter() { Name = kind::kBatFzfb; }

    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

private:
    struct TGroup {
        std::int32_t Min = 0, Max = 0;
        std::vector<std::unique_ptr<TFzfbFilter>> Files;
    };
    int Rejections(const TGroup& group, const TCurBet& bet) const;
    std::vector<TGroup> groups_;
};

} // namespace qdg
