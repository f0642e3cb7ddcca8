/*
 * Converts between a filter dialog's controls (base and super tolerance, condition lines) and its
 * settings text, and backs the dialog's buttons. ComposeSettings and LoadSettings are inverses:
 * composed tolerance lines lead the text, and loading peels them off the front before splitting
 * the rest into lines. StepBounds edits one condition line in place for the bound steppers.
 * SaveFlt and LoadFlt keep settings in ".flt" files under section "过滤", and Simulate prepares a
 * given filter with the settings and explains its verdict on one bet.
 */
#include "filters/FilterDialogModel.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// The buffer fits the tag, "|", two full 32-bit numbers, "-" and CR LF; for example 'E', 0 and 2
// give "E|0-2\r\n".
std::string ToleranceLine(char tag, const TFilterDialogModel::TTolerance& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c|%d-%d\r\n", tag, t.Min, t.Max);
    return buf;
}

// The first line of a settings text: up to the first CR, or when there is
// none, up to the first ";".
std::size_t FirstLineEnd(std::string_view text) {
    const std::size_t cr = text.find('\r');
    return cr != std::string_view::npos ? cr : text.find(';');
}

// Takes a tolerance line of `tag` off the front of `text`; false when the
// first line is not one.
bool TakeTolerance(std::string& text, char tag, TFilterDialogModel::TTolerance& t) {
    // When there is neither CR nor ";", end is npos: the whole text is parsed, and on success it
    // is cleared.
    const std::size_t end = FirstLineEnd(text);
    std::int32_t lo = 0, hi = 0;
    if (!TFilter::ParseTolLine(std::string_view(text).substr(0, end), tag, lo, hi)) return false;
    // t is written only on success, so a failed take leaves the old Min and Max in place.
    t = {true, lo, hi};
    if (end == std::string::npos) {
        text.clear();
    } else {
        std::size_t next = end + 1;
        // The separator goes with the line, plus the LF after a CR or the BEL after a ";", so
        // "e|1-3;\x07a" leaves "a".
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        if (text[end] == ';' && next < text.size() && text[next] == '\x07') ++next;
        text.erase(0, next);
    }
    return true;
}

} // namespace

std::string TFilterDialogModel::ComposeSettings() const {
    std::string text;
    if (Base.On) text += ToleranceLine('E', Base);
    // Super is composed only with base on, so a loaded "S" line always follows an "E" line.
    if (SuperShown && Base.On && Super.On) text += ToleranceLine('S', Super);
    for (std::size_t i = 0; i < Lines.size(); ++i)
        text += (i ? "\r\n" : "") + Lines[i];
    return text;
}

void TFilterDialogModel::LoadSettings(std::string_view text) {
    if (TrimView(text).empty()) return;
    std::string rest(text);
    // Each On comes from whether its line was found, so text without tolerance lines turns both
    // off but keeps their old bounds.
    Base.On = TakeTolerance(rest, 'e', Base);
    Super.On = TakeTolerance(rest, 's', Super);
    // Blank lines stay: a dialog's first own line may be blank (an empty media list).
    Lines = TFilter::SplitSettings(rest);
}

bool TFilterDialogModel::StepBounds(std::string& line, bool second, bool upper, int delta, int lowest, int highest) {
    // The last colon is used, so colons in the label stay in head.
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string head = line.substr(0, colon + 1);
    const std::string tail = line.substr(colon + 1);
    const std::size_t bar = tail.find('|');
    std::string ranges[2] = {tail.substr(0, bar), bar == std::string::npos ? std::string() : tail.substr(bar + 1)};
    const bool hasSecond = bar != std::string::npos;
    if (second && !hasSecond) return false;
    std::string& range = ranges[second ? 1 : 0];
    std::int32_t lo = 0, hi = 0;
    if (!TFilter::ParseBounds(range, lo, hi)) return false;
    std::int32_t& bound = upper ? hi : lo;
    // Only the stepped bound is clamped; the other is written back as parsed.
    bound = std::clamp(bound + delta, lowest, highest);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d~%d", lo, hi);
    range = buf;
    // For example, "和值:3~7|1~2" with upper, delta 1 and range 0..9 becomes "和值:3~8|1~2".
    line = head + ranges[0] + (hasSecond ? "|" + ranges[1] : std::string());
    return true;
}

TStatus TFilterDialogModel::SaveFlt(const std::string& fileName, const std::string& filterName,
                                    const std::string& settings, TFileSystem& fs) {
    TExtIniFile file(fileName, fs);
    // A load failure is returned and nothing is written.
    if (!file.LoadStatus()) return file.LoadStatus();
    std::string joined;
    for (const std::string& line : TFilter::SplitSettings(settings))
        joined += (joined.empty() ? "" : ";") + line;
    return file.WriteString("过滤", filterName, joined);
}

TStatus TFilterDialogModel::LoadFlt(const std::string& fileName, const std::string& filterName, std::string& settings,
                                    TFileSystem& fs) {
    TExtIniFile file(fileName, fs);
    if (!file.LoadStatus()) return file.LoadStatus();
    // A missing section and a missing or blank key give different messages.
    if (!file.HasSection("过滤")) return TStatus::Format("no filter settings in " + fileName);
    const std::string value = file.ReadString("过滤", filterName, "");
    if (TrimView(value).empty()) return TStatus::Format("no settings of " + filterName + " in " + fileName);
    settings = value;
    return {};
}

TFilterDialogModel::TSimulation TFilterDialogModel::Simulate(TFilter& filter, const std::string& settings,
                                                             std::string_view bet) {
    TSimulation sim;
    bet = TrimView(bet);
    // After trimming, the bet must be exactly eight digits 0 to 3, such as "01230123".
    if (bet.size() != 8 || bet.find_first_not_of("0123") != std::string_view::npos) {
        sim.Message = kSimulationBadBet;
        return sim;
    }
    // This overwrites the filter's Settings, so the caller passes a filter it can spare.
    filter.Settings = settings;
    if (!filter.Prepare()) {
        sim.Message = kSimulationBadSettings;
        if (!filter.Problem.empty()) sim.Message += "\r\n\r\n" + filter.Problem;
        return sim;
    }
    filter.ExplainJudge(TCurBet::FromText(bet), true, sim.Result);
    sim.Removed = sim.Result.BaseErrors > 0;
    return sim;
}

} // namespace qdg
