#pragma once

#include "core/FileSystem.h"
#include "filters/Filter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// What every filter settings dialog holds, without its widgets: the base and
// super tolerance controls, the condition lines of its list, and their
// translation to and from the settings string. The dialog bases map their
// controls to this; tests and qdg-cli use it directly.
class TFilterDialogModel {
public:
    struct TTolerance {
        bool On = false;
        std::int32_t Min = 0, Max = 0;
    };
    TTolerance Base;
    TTolerance Super;
    // The super-level controls are shown only by the dialogs of filters that
    // have a super level; hidden, they compose nothing.
    bool SuperShown = false;
    std::vector<std::string> Lines;

    // "E|min-max" when the base level is on, "S|min-max" when the super level
    // is shown, enabled (base on) and on, each with CR LF, then the lines
    // joined by CR LF.
    std::string ComposeSettings() const;
    // The reverse: the tolerance lines tick their controls, the rest fills the
    // list (";" and BEL forms read as line breaks). A blank text changes nothing.
    void LoadSettings(std::string_view text);

    // The bound steppers: steps the lower (upper = false) or upper bound of the
    // first range after the line's last ":" (the second range, after "|",
    // when `second`) by `delta`, within lowest..highest; the other bound stays.
    // False, line unchanged, when the line holds no such range.
    static bool StepBounds(std::string& line, bool second, bool upper, int delta, int lowest, int highest);

    // ".flt" files: a filter's settings under section "过滤", key the filter's
    // name, lines joined by ";" (one file may hold several filters).
    static TStatus SaveFlt(const std::string& fileName, const std::string& filterName, const std::string& settings,
                           TFileSystem& fs = TFileSystem::Real());
    // Format failure when the file holds no settings of that filter.
    static TStatus LoadFlt(const std::string& fileName, const std::string& filterName, std::string& settings,
                           TFileSystem& fs = TFileSystem::Real());

    // "模拟过滤": how `filter` (fresh, of the dialog's kind) with `settings`
    // judges `bet`. Empty Message on success, else the dialog's message.
    struct TSimulation {
        std::string Message;
        TDebugResult Result;
        bool Removed = false; // "滤除" (else "保留")
    };
    static TSimulation Simulate(TFilter& filter, const std::string& settings, std::string_view bet);
};

inline constexpr const char* kRangeInverted = "对不起，最小范围值不能大于最大范围值，请重新设置！";
inline constexpr const char* kSimulationBadBet =
    "对不起，所设置的投注结果错误，请重新设置！\r\n\r\n请按数字格式输入一个单式投注结果，例如：\r\n● 01230123";
inline constexpr const char* kSimulationBadSettings = "对不起，过滤条件未设置或设置错误!";
inline constexpr const char* kFltSaved = "用户定义过滤条件保存成功!";

} // namespace qdg
