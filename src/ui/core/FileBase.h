#pragma once

#include <QDialog>
#include <functional>
#include <string>

namespace qdg::ui {

// Base of every window that opens or saves files: the two file questions.
// Filters use the "描述|*.ext|描述|*.ext" form of the program's windows.
class TfrmFileBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileBase(QWidget* parent = nullptr);

    // The chosen file; with `multiSelect` every chosen file, one per line.
    // Empty when cancelled.
    std::string AskOpenFile(const std::string& filter, const std::string& initialDir, bool multiSelect = false);
    // The chosen name, with "." + `defaultExt` added when it has no "."; an
    // existing file is only returned when the user agrees to overwrite it.
    std::string AskSaveFile(const std::string& defaultName, const std::string& initialDir,
                            const std::string& defaultExt, const std::string& filter);

    // Tests answer the file questions here instead of a dialog: the hook gets
    // (save?, suggested name or folder) and returns the answer.
    using TFileScript = std::function<std::string(bool save, const std::string& suggested)>;
    static void SetFileScript(TFileScript script);
};

// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)".
QString QtFileFilter(const std::string& filter);

} // namespace qdg::ui
