/*
 * TFzfbFilter judges bets with one group-distribution file: Settings starts as the file's path,
 * ParseConditions swaps in the text stored under kGroupSpreadKey in the file's "过滤" section, and
 * the tip and condition lines go to a TGroupSpread that evaluates and explains. TBatFzfbFilter
 * parses groups of such files, prepares one TFzfbFilter per file while parsing, and fails a bet
 * once per group whose count of rejecting files falls outside the group's range.
 */
#include "filters/FzfbFilters.h"

#include "config/ExtIniFile.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "filters/FzfbGrammar.h"

namespace qdg {

std::string TFzfbFilter::ReadFile(const std::string& path) {
    // An empty or absent path yields empty text, which ParseConditions reports as not a
    // group-distribution file.
    if (path.empty() || !TFileSystem::Real().Exists(path)) return {};
    return Trim(TExtIniFile(path).ReadString("过滤", kGroupSpreadKey, ""));
}

bool TFzfbFilter::ParseConditions() {
    // The path is copied before Settings is overwritten so that each error message can still name
    // the file.
    const std::string path = Settings;
    Settings = ReadFile(path);
    if (Settings.empty()) {
        Problem = "不是分组分布过滤文件或过滤条件为空：" + path;
        return false;
    }
    // The base version is called by name because this class's own ParseTolerance does nothing;
    // here it runs on the file's text now in Settings, not on the path.
    if (!TSupFilter::ParseTolerance()) {
        Problem = "过滤条件为空：" + path;
        return false;
    }
    std::string why;
    if (!spread_.Parse(Lines, why)) {
        Problem = why + "（" + path + "）";
        return false;
    }
    return true;
}

void TFzfbFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    spread_.Explain(bet.Packed, listAll, out);
}

bool TBatFzfbFilter::ParseConditions() {
    // Cleared first so that parsing again replaces the groups instead of adding to them.
    groups_.clear();
    for (const std::string& raw : Lines) {
        const std::string_view line = TrimView(raw);
        if (line.empty()) continue;
        const TParsed<TFzfbGroupLine> parsed = TFzfbGroupGrammar::Parse(line);
        if (!parsed) {
            Problem = parsed.Error();
            return false;
        }
        TGroup group;
        group.Min = parsed.Value().Rejections.Min;
        group.Max = parsed.Value().Rejections.Max;
        for (const std::string& path : parsed.Value().Files) {
            auto file = std::make_unique<TFzfbFilter>();
            file->Settings = path;
            // Each file is read and parsed now, so one bad file refuses the whole batch with that
            // file's problem.
            if (!file->Prepare()) {
                Problem = file->Problem;
                return false;
            }
            group.Files.push_back(std::move(file));
        }
        groups_.push_back(std::move(group));
    }
    return true;
}

int TBatFzfbFilter::Rejections(const TGroup& group, const TCurBet& bet) const {
    int j = 0;
    for (const auto& f : group.Files)
        j += f->Judge(bet) > 0;
    return j;
}

void TBatFzfbFilter::Evaluate(const TCurBet& bet, int& base, int& super) const {
    base = super = 0;
    for (const TGroup& g : groups_)
        base += !InRange(Rejections(g, bet), g.Min, g.Max);
}

void TBatFzfbFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TGroup& g : groups_) {
        const int j = Rejections(g, bet);
        // The shown condition reads like "0-1|共3个文件", followed by the bet's rejection count.
        std::string condition = std::to_string(g.Min);
        condition += '-';
        condition += std::to_string(g.Max);
        condition += "|共";
        condition += std::to_string(g.Files.size());
        condition += "个文件";
        ExplainCondition(out, condition, j, !InRange(j, g.Min, g.Max), listAll);
    }
}

} // namespace qdg
