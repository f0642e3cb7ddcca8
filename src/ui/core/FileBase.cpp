#include "ui/core/FileBase.h"

#include "core/TextUtil.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/WindowGeometry.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qdg::ui {
namespace {

TfrmFileBase::TFileScript& Script() {
    static TfrmFileBase::TFileScript script;
    return script;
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
    if (Script()) return Script()(false, initialDir);
    if (multiSelect) {
        const QStringList names = QFileDialog::getOpenFileNames(this, QString(), Q(initialDir), QtFileFilter(filter));
        return S(names.join(u'\n'));
    }
    return S(QFileDialog::getOpenFileName(this, QString(), Q(initialDir), QtFileFilter(filter)));
}

std::string TfrmFileBase::AskSaveFile(const std::string& defaultName, const std::string& initialDir,
                                      const std::string& defaultExt, const std::string& filter) {
    std::string name;
    if (Script()) {
        name = Script()(true, defaultName);
    } else {
        const QString start = initialDir.empty() ? Q(defaultName) : Q(initialDir) + u'/' + Q(defaultName);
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
    return name;
}

} // namespace qdg::ui
