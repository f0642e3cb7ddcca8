#pragma once

#include "ui/core/DialogShell.h"

#include <string>

class QTextBrowser;

namespace qdg::ui {

// A window that shows an HTML report file of the program (GB18030) with
// "保存", "打印", "预览", "导出PDF" and "在浏览器中打开" under it. The
// validation windows add their own controls above the report.
class TfrmReportBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmReportBase(QWidget* parent, const QString& name, const QString& caption, int helpTopic);

    // Shows the report file; false (after saying so) when it cannot be read.
    bool ShowReportFile(const std::string& file);
    void ClearReport();
    const std::string& ReportFile() const { return reportFile_; }
    QTextBrowser* Browser() const { return browser_; }
    // The report as a PDF file (the "导出PDF" button without its question).
    bool ExportPdf(const std::string& file);
    // The report file copied to `file` as it is.
    bool SaveReport(const std::string& file);

protected:
    // The report sits in this layout's last place; windows put their controls before it.
    QVBoxLayout* ReportArea() const { return Body(); }

private:
    void UpdateButtons();

    QTextBrowser* browser_;
    std::string reportFile_;
    QList<QPushButton*> reportButtons_;
};

// A report and nothing else (the coverage report).
class TfrmReport : public TfrmReportBase {
    Q_OBJECT
public:
    TfrmReport(QWidget* parent, const QString& caption, int helpTopic);
    // Opens a report window on `file`, modal.
    static void ShowFile(QWidget* parent, const QString& caption, int helpTopic, const std::string& file);
};

} // namespace qdg::ui
