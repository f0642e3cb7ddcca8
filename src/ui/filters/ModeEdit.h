#pragma once

#include "filters/MediaBatch.h"
#include "ui/core/DialogShell.h"

#include <string>

class QListWidget;
class QTableWidget;

namespace qdg::ui {

// "媒体过滤模板" and "媒体对比模板": the templates of a template file, each
// shown as its rows (a medium or a media pair, and its ranges), edited,
// renamed and deleted. Edits are saved with "保存"; leaving a template or the
// window with unsaved edits asks first.
class TfrmModeEdit : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmModeEdit(QWidget* parent, const std::string& fileName, TTemplateFile::TKind kind);

    // Shows a template's rows (after the unsaved-edits question); false when the user stayed.
    bool ChooseTemplate(int row);
    // The rows shown saved as the template; false, after saying why, when one is refused.
    bool SaveTemplate();
    bool RenameTemplate(const std::string& to);
    bool DeleteTemplate();
    bool Modified() const { return modified_; }

    QListWidget* Templates() const { return lstMode_; }
    QTableWidget* Rows() const { return grdMode_; }

    // Opens the editor of the media filter's (`comparison` false) or the comparison's templates.
    static void Edit(QWidget* parent, bool comparison);

protected:
    void reject() override;

private:
    void FillTemplates(const std::string& select);
    // Asks about unsaved edits; false when the user stays where he is.
    bool LeaveTemplate();
    std::string Current() const;

    TTemplateFile file_;
    int shown_ = -1; // the template whose rows the grid holds
    bool modified_ = false;
    bool filling_ = false;
    QListWidget* lstMode_;
    QTableWidget* grdMode_;
};

} // namespace qdg::ui
