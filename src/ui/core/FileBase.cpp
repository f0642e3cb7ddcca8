#include "ui/core/FileBase.h"

#include "core/TextUtil.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "workbench/Workbench.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qdg::ui {
namespace {

TfrmFileBase::TFileScript& Script() {
    static TfrmFileBase::TFileScript script;
    return script;
}

// The last folder of each kind of file (the filter's first pattern, "*.zcp"),
// kept in the settings: a file question starts where that kind was last
// opened or saved, else where the caller proposes.
constexpr const char* kFolderSection = "最近文件夹";

std::string KindOf(const std::string& filter) {
    const std::vector<std::string> parts = SplitText(filter, "|");
    return parts.size() >= 2 ? Trim(SplitText(parts[1], ";").front()) : std::string();
}

std::string StartFolder(const std::string& filter, const std::string& proposed) {
    const TProgramContext* ctx = Bench().Context();
    const std::string kind = KindOf(filter);
    if (!ctx || !ctx->IniFile || kind.empty()) return proposed;
    const std::string last = ctx->IniFile->ReadString(kFolderSection, kind, "");
    return !last.empty() && QFileInfo(Q(last)).isDir() ? last : proposed;
}

void KeepFolder(const std::string& filter, const std::string& chosenFile, QWidget* owner) {
    const std::string kind = KindOf(filter);
    if (kind.empty() || chosenFile.empty() || !Bench().Context() || !Bench().Context()->IniFile) return;
    TSettingsWriter(owner).Text(kFolderSection, kind, S(QFileInfo(Q(chosenFile)).absolutePath()));
}

} // namespace

TfrmFileBase::TfrmFileBase(QWidget* parent) : QDialog(parent) {
    RememberGeometry(this); // every dialog on this base
}

void TfrmFileBase::SetFileScript(TFileScript script) {
    Script() = std::move(script);
}

QString QtFileFilter(const std::string& filter) {
    const std::vector<std::string> parts = SplitText(filter, "|");
    QStringList out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = Q(parts[i + 1]);
        patterns.replace(u';', u' ');
        // "投注结果文件(*.txt)" already names its patterns: Qt reads them there.
        const QString text = Q(parts[i]);
        out << (text.contains(u'(' + patterns + u')') ? text : text + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

std::string TfrmFileBase::AskOpenFile(const std::string& filter, const std::string& initialDir, bool multiSelect) {
    const std::string start = StartFolder(filter, initialDir);
    std::string chosen;
    if (Script())
        chosen = Script()(false, start);
    else if (multiSelect)
        chosen = S(QFileDialog::getOpenFileNames(this, QString(), Q(start), QtFileFilter(filter)).join(u'\n'));
    else
        chosen = S(QFileDialog::getOpenFileName(this, QString(), Q(start), QtFileFilter(filter)));
    KeepFolder(filter, chosen.substr(0, chosen.find('\n')), this);
    return chosen;
}

std::string TfrmFileBase::AskSaveFile(const std::string& defaultName, const std::string& initialDir,
                                      const std::string& defaultExt, const std::string& filter) {
    std::string name;
    const std::string folder = StartFolder(filter, initialDir);
    // The question starts in the folder with the proposed name (a script is handed the same).
    const QString start = folder.empty() ? Q(defaultName) : Q(folder) + u'/' + Q(defaultName);
    if (Script()) {
        name = Script()(true, S(start));
    } else {
        // The overwrite question is ours, asked after the extension is added.
        name = S(QFileDialog::getSaveFileName(this, QString(), start, QtFileFilter(filter), nullptr,
                                              QFileDialog::DontConfirmOverwrite));
    }
    if (name.empty()) return name;
    if (QFileInfo(Q(name)).fileName().indexOf(u'.') < 0 && !defaultExt.empty()) name += "." + defaultExt;
    if (QFileInfo::exists(Q(name)) &&
        AskBox("该文件已经存在,确实要覆盖吗？\r\n" + name, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
            QMessageBox::Yes)
        return {};
    KeepFolder(filter, name, this);
    return name;
}

} // namespace qdg::ui
