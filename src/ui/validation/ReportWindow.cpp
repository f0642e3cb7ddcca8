/*
 * Provides the report window that the validation dialogs and TfrmReport build on: an HTML text
 * browser with buttons to save, print, preview, export to PDF or open the report in a browser.
 * reportFile_ holds the path of the report on display. ShowReportFile sets it only after the file
 * has been read, and ClearReport empties it. UpdateButtons enables the five report buttons only
 * while it is set. Printing, preview and PDF work from the browser's document, while saving and
 * "在浏览器中打开" use the file on disk.
 */
#include "ui/validation/ReportWindow.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextFiles.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <filesystem>

namespace qdg::ui {

TfrmReportBase::TfrmReportBase(QWidget* parent, const QString& name, const QString& caption, int helpTopic)
    : TfrmDialogShell(parent, name, caption, helpTopic) {
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("wbrReport"));
    // Links are not followed inside the window, so clicking one cannot replace the report.
    browser_->setOpenLinks(false);
    Body()->addWidget(browser_, 1);
    QPushButton* save = AddButton(QStringLiteral("保存"), QStringLiteral("btnSave"), true);
    QPushButton* print = AddButton(QStringLiteral("打印"), QStringLiteral("btnPrint"), true);
    QPushButton* preview = AddButton(QStringLiteral("预览"), QStringLiteral("btnPreview"), true);
    QPushButton* pdf = AddButton(QStringLiteral("导出PDF"), QStringLiteral("btnPdf"), true);
    QPushButton* open = AddButton(QStringLiteral("在浏览器中打开"), QStringLiteral("btnBrowser"), true);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关闭"), QStringLiteral("btnClose"));
    // Only these five buttons follow whether a report is present; help and close stay enabled.
    reportButtons_ = {save, print, preview, pdf, open};
    connect(save, &QPushButton::clicked, this, [this] {
        // The suggested name is the report file's own name, for example "~FltCheck.htm".
        const std::string file = AskSaveFile(std::filesystem::path(reportFile_).filename().string(), DefaultChipDir(),
                                             "htm", "网页文件(*.htm)|*.htm");
        if (!file.empty() && !SaveReport(file)) WarnBox("对不起，执行保存操作时出现未知错误！", this);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        browser_->document()->print(&printer);
        // print() returns nothing, so the printer's state is the only sign of failure.
        if (printer.printerState() == QPrinter::Error)
            WarnBox("对不起，打印失败！\r\n可能您没有正确安装打印机！", this);
    });
    connect(preview, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer, this);
        // The preview asks for pages whenever it needs them, so the document is printed again on
        // every request.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { browser_->document()->print(p); });
        dialog.exec();
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        // stem() drops the extension: a report at "~FltCheck.htm" suggests "~FltCheck.pdf".
        const std::string file = AskSaveFile(std::filesystem::path(reportFile_).stem().string() + ".pdf",
                                             DefaultChipDir(), "pdf", "PDF 文件(*.pdf)|*.pdf");
        if (!file.empty() && !ExportPdf(file)) WarnBox("对不起，导出PDF文件失败！", this);
    });
    connect(open, &QPushButton::clicked, this, [this] { OpenDocument(reportFile_, this); });
    // close() is used rather than reject() so that the closeEvent overrides of derived windows
    // run.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 600);
    // All report buttons start disabled because no file is shown yet.
    UpdateButtons();
}

void TfrmReportBase::UpdateButtons() {
    for (QPushButton* b : reportButtons_)
        b->setEnabled(!reportFile_.empty());
}

bool TfrmReportBase::ShowReportFile(const std::string& file) {
    std::string html;
    if (TStatus st = LoadTextFile(file, html); !st) {
        WarnBox("对不起，读取报告失败！\r\n" + st.Message(), this);
        return false;
    }
    // The path is set only after a successful read, so a failed read leaves the previous report
    // and its path in place.
    reportFile_ = file;
    browser_->setHtml(Q(html));
    UpdateButtons();
    return true;
}

void TfrmReportBase::ClearReport() {
    reportFile_.clear();
    browser_->clear();
    UpdateButtons();
}

bool TfrmReportBase::ExportPdf(const std::string& file) {
    // The report sizes its text in pixels: print at screen resolution so they keep their size.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Q(file));
    printer.setPageOrientation(QPageLayout::Portrait);
    browser_->document()->print(&printer);
    std::error_code ec;
    // Success is judged by a non-empty output file, since QTextDocument::print reports no result.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

bool TfrmReportBase::SaveReport(const std::string& file) {
    // The save button is disabled while reportFile_ is empty, so the button only reaches this with
    // a report shown.
    return CopyFileWhole(reportFile_, file).Ok();
}

TfrmReport::TfrmReport(QWidget* parent, const QString& caption, int helpTopic)
    : TfrmReportBase(parent, QStringLiteral("frmReport"), caption, helpTopic) {}

void TfrmReport::ShowFile(QWidget* parent, const QString& caption, int helpTopic, const std::string& file) {
    TfrmReport window(parent, caption, helpTopic);
    // When the file cannot be read, the warning has already been shown and the window never opens.
    if (window.ShowReportFile(file)) window.exec();
}

} // namespace qdg::ui
