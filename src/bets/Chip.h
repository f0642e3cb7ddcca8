#pragma once

#include "bets/ChipStream.h"
#include "core/SettingsBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// Texts of this object's failures, shown by the caller.
inline constexpr const char* kMsgGenerateFailed = "执行原单处理时出错或处理结果为0注！";
inline constexpr const char* kMsgBadCompound = "对不起，投注复式错误！";
inline constexpr const char* kMsgIncompleteCompound = "对不起，投注复式不完整，请重新设置！";
inline constexpr const char* kMsgBadSettings = "对不起，投注条件设置错误或不完整！";
inline constexpr const char* kMsgMatrixCompound = "投注出错，可能投注复式未正确设置！";
inline constexpr const char* kMsgMatrixMissing = "对不起，缩水库文件丢失！";
inline constexpr const char* kMsgMatrixNoKey = "对不起，暂时无法对该组合类型的投注复式进行缩水！";
inline constexpr const char* kMsgFreeShrinkFailed = "对不起，缩水处理失败，可能缩水矩阵库错误！";
inline constexpr const char* kMsgShrinkCancelled = "缩水操作被用户取消！";
inline constexpr const char* kMsgSaveFailed = "对不起，投注结果保存失败！";

// The generation methods offered by the bet-entry panel, default first.
inline constexpr const char* kChipModes[] = {"全排列",   "普通胆拖", "分组胆拖", "分组叠加",
                                             "标准缩水", "加胆缩水", "标准注水", "冷号注水"};

// Turns the user's compound bet into the bets to filter, by the chosen method,
// and shrinks results. Settings are the "投注" section of a project.
class TChip {
public:
    // Writes to `stream`; matrix libraries are read from `matrixDir`
    // (the "Matrix/" folder below the program folder).
    TChip(TChipStream& stream, std::string matrixDir);
    // The stream it writes to.
    TChipStream& Results() const { return stream_; }

    std::string Message;
    std::string Issue;
    std::int32_t SelectMode = 0;
    std::string ChipText; // comma form
    std::string ChipMode;
    std::string ChipSet;
    std::string BankerFlags = "nnnnnnnnnnnnnn";
    std::string PosSelect;
    std::vector<std::string> PosTexts;
    std::int32_t SlotCount = 8;
    // Set by a free shrink that left result bets uncovered, or by any shrink
    // that could not read the results (Message says which).
    bool ShrinkFailed = false;
    // The time the smallest shrink (codes 201..203) may take.
    double ShrinkSeconds = 5;
    // Where the smallest shrink takes its bets from: the results themselves
    // (the default: nothing the filters removed comes back), or any bet of
    // the union of their codes (smaller, but it buys bets the filters removed).
    bool ShrinkWithinSet = true;
    // After a smallest shrink: a lower bound on the size of any covering of
    // the results from those bets (0 when none was worked out), and how many
    // bets of the covering are not among the results.
    std::int64_t ShrinkLowerBound = 0;
    std::int64_t ShrinkOutside = 0;
    // "最少注数缩水：N 注（下界 M 注）" after a smallest shrink (with the bets
    // outside the results, when there are any), else empty.
    std::string LowerBoundText(std::int64_t kept) const;

    void InitFields();
    // False with Message set when the settings cannot work.
    [[nodiscard]] bool CheckSettings();
    // Fills the stream by ChipMode; the count of single bets, -1 on failure
    // (Message set). 0 leaves Message at kMsgGenerateFailed.
    std::int64_t Generate(TProgress* progress = nullptr);
    // Codes 1..20: result shrink keeping bets within `code` misses; 101..200:
    // free shrink through the covering matrices; 201..203: the smallest shrink
    // ("最少注数缩水") within code - 200 misses. The count kept, -1 when
    // cancelled (the stream is then untouched).
    std::int64_t Shrink(int code, TProgress* progress = nullptr);
    std::int64_t GetChipTotal() const { return stream_.ChipTotal(); }
    const std::string& GetMessage() const { return Message; }

    // The "投注" section of a project.
    void LoadSection(TSettingsBase& project);
    TStatus SaveSection(TSettingsBase& project) const;

    [[nodiscard]] bool PrepareBanker();
    void PrepareTexts();

    // Generators: each appends records and returns the single bets written.
    std::int64_t GenFullSplit();
    std::int64_t GenDanTuo();
    std::int64_t GenFsDanTuo();
    std::int64_t GenDanFullSplit();
    std::int64_t GenImmit();
    std::int64_t GenOverlay();
    std::int64_t GenMatrix();
    std::int64_t GenConvert() { return 0; }

private:
    // False, with ShrinkFailed and Message set, when the results could not be read.
    bool ReadOk(const TStatus& read);
    // False, with Message set (and ShrinkFailed for a shrink), when the results could not be written.
    bool Written(const TStatus& write, bool shrink);
    using TGroupTest = bool (*)(unsigned m, const void* ctx);
    std::int64_t PickEnumerate(const TBinChip& a, const TBinChip& b, int lo, int hi, TGroupTest test = nullptr,
                               const void* ctx = nullptr);
    std::int64_t ResultShrink(int k, TProgress* progress);
    std::int64_t FreeShrink(int k, TProgress* progress);
    std::int64_t MinShrink(int k, TProgress* progress);

    TChipStream& stream_;
    std::string matrixDir_;
};

inline constexpr const char* kChipSection = "投注";

} // namespace qdg
