/*
 * Builds the plug-in's settings dialog: media tip texts on the left, condition lines on the right,
 * and two tolerance levels below. A condition line is composed from nine hit-count boxes and two
 * percent ranges as "flags:min~max|errMin~errMax", and selecting a line parses it back into the
 * same widgets. ComposeSettings packs all tips into one first line, follows it with the condition
 * lines, and hands the rest to TFilterDialogModel; LoadSettings reads that order back, so the tip
 * line must stay first. Edit runs the dialog modally and returns the composed settings on accept,
 * while Load and Save move the same settings through .flt files.
 */
#include "FrmFltGroupSpread.h"

#include "GroupSpreadFilter.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "core/TextUtil.h"
#include "filters/FilterDialogModel.h"
#include "filters/GroupSpread.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace qdg {

namespace {

// Passed to LoadFlt and SaveFlt, where a file whose stored caption does not match is rejected on
// load; also sent, converted to GB, to the host's assistant.
constexpr const char* kCaption = "媒体命中分组分布过滤";
constexpr const char* kInputPrompt =
    "请按标准格式输入投注复式，复式场次以括号包含，例如：\r\n● 0(102)2(01)32(23)(02)\r\n\r\n"
    "或按数字格式输入投注复式，每队进球数间可用逗号、空格、下划线或负号隔开，例如：\r\n"
    "● 310,32,0,31,01,12,3,03\r\n\r\n提示：按回车键将生成一个逗号分隔符(,)";

// The dialog keeps text as UTF-8 std::string outside Qt; these two convert at each widget
// boundary.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// The button is added to `into` at once and returned only so the caller can connect it.
QPushButton* Button(QWidget* parent, const char* caption, const char* name, QLayout* into) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    into->addWidget(b);
    return b;
}

// The validator allows -100000 to 100000 with up to 4 decimals, but the 6-character limit narrows
// this: "20.0" fits, "100000.5" cannot be typed. ComposeLine copies the text as it stands, without
// checking it again.
QLineEdit* ShareEdit(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(6);
    auto* v = new QDoubleValidator(-100000, 100000, 4, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setMaximumWidth(70);
    return e;
}

// Error counts, 0 to 10000.
QSpinBox* ToleranceEdit(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(0, 10000);
    return s;
}

void Warn(QWidget* parent, const char* text) {
    QMessageBox::warning(parent, QStringLiteral("系统提示"), QString::fromUtf8(text));
}

} // namespace

// `stat_` may be null; BuildConditions then disables the assistant button, so it must be set
// before BuildConditions runs.
TfrmFltGroupSpread::TfrmFltGroupSpread(QWidget* parent, FltStatFunc stat) : QDialog(parent), stat_(stat) {
    setObjectName(QStringLiteral("frmFltGroupSpread"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* tips = new QWidget(this);
    auto* conditions = new QWidget(this);
    BuildTips(tips);
    BuildConditions(conditions);
    top->addWidget(tips, 1);
    top->addWidget(conditions, 1);
    layout->addLayout(top, 1);
    auto* tolerance = new QWidget(this);
    BuildTolerance(tolerance);
    layout->addWidget(tolerance);

    auto* buttons = new QHBoxLayout;
    QPushButton* load = Button(this, "调出", "btnLoad", buttons);
    QPushButton* save = Button(this, "保存", "btnSave", buttons);
    buttons->addStretch(1);
    QPushButton* help = Button(this, "帮助", "btnHelp", buttons);
    QPushButton* ok = Button(this, "确 定", "btnOK", buttons);
    QPushButton* close = Button(this, "关 闭", "btnClose", buttons);
    ok->setDefault(true);
    layout->addLayout(buttons);

    const QString fltFilter = QStringLiteral("过滤设置文件(*.flt)");
    // Cancelling returns; a file that LoadFlt rejects leaves the dialog unchanged; otherwise the
    // stored text is turned into lines before LoadSettings replaces everything.
    connect(load, &QPushButton::clicked, this, [this, fltFilter] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("调出"), QString(), fltFilter);
        if (file.isEmpty()) return;
        std::string settings;
        if (!TFilterDialogModel::LoadFlt(S(file), kCaption, settings)) {
            Warn(this, "对不起，所选文件不是本过滤的设置文件！");
            return;
        }
        LoadSettings(TFilter::StoredToLines(settings));
    });
    // ComposeSettings runs first so an empty tip list warns and stops before any file dialog
    // opens.
    connect(save, &QPushButton::clicked, this, [this, fltFilter] {
        const std::string settings = ComposeSettings();
        if (settings.empty()) return;
        QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存"),
                                                    QString::fromUtf8(kCaption) + QStringLiteral(".flt"), fltFilter);
        if (file.isEmpty()) return;
        // Appends the extension when missing, so "a.txt" is saved as "a.txt.flt".
        if (!file.endsWith(QStringLiteral(".flt"), Qt::CaseInsensitive)) file += QStringLiteral(".flt");
        if (TStatus st = TFilterDialogModel::SaveFlt(S(file), kCaption, settings); !st) {
            QMessageBox::warning(this, QStringLiteral("系统提示"),
                                 QStringLiteral("对不起，保存文件失败！\r\n") + Q(st.Message()));
            return;
        }
        QMessageBox::information(this, QStringLiteral("系统提示"), QStringLiteral("用户定义过滤条件保存成功!"));
    });
    connect(help, &QPushButton::clicked, this, [this] {
        QMessageBox::information(
            this, QString::fromUtf8(kCaption),
            QStringLiteral("对每一注单式，统计媒体推荐复式中与它恰好命中 0 至 8 场的个数。每个条件选定若干命中场数，"
                           "要求命中这些场数的媒体所占比例落在所设范围内；超出范围算一次出错，"
                           "再超出容错范围算一次超级出错。本级容错与超容错决定允许的出错次数。\r\n\r\n"
                           "保存的过滤文件可在主程序的“批量分组分布过滤”中成批使用。"));
    });
    // Accepts only when settings compose; Edit composes them again after exec returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!ComposeSettings().empty()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 560);
}

// The "current/count" label above the tip list is kept in step by ShowTipInfo after every change
// to the list.
void TfrmFltGroupSpread::BuildTips(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("媒体推荐投注："), page));
    lblMTInfo_ = new QLabel(QStringLiteral("0/0"), page);
    lblMTInfo_->setObjectName(QStringLiteral("lblMTInfo"));
    head->addStretch(1);
    head->addWidget(lblMTInfo_);
    layout->addLayout(head);
    lstMT_ = new QListWidget(page);
    lstMT_->setObjectName(QStringLiteral("lstMT"));
    lstMT_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(lstMT_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* import = Button(page, "导入", "btnLoadChip", buttons);
    QPushButton* exportTips = Button(page, "导出", "btnSaveChip", buttons);
    QPushButton* input = Button(page, "录入", "btnInput1", buttons);
    QPushButton* remove = Button(page, "删除", "btnDeleteChip", buttons);
    QPushButton* clear = Button(page, "清空", "btnClearChip", buttons);
    layout->addLayout(buttons);
    connect(import, &QPushButton::clicked, this, &TfrmFltGroupSpread::ImportTips);
    connect(exportTips, &QPushButton::clicked, this, &TfrmFltGroupSpread::ExportTips);
    connect(input, &QPushButton::clicked, this, &TfrmFltGroupSpread::InputTip);
    // qDeleteAll deletes the selected items, which takes them out of the list; the label is then
    // refreshed because the count has changed.
    connect(remove, &QPushButton::clicked, this, [this] {
        qDeleteAll(lstMT_->selectedItems());
        ShowTipInfo();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        lstMT_->clear();
        ShowTipInfo();
    });
    connect(lstMT_, &QListWidget::currentRowChanged, this, &TfrmFltGroupSpread::ShowTipInfo);
}

void TfrmFltGroupSpread::BuildConditions(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shot = new QGroupBox(QStringLiteral("命中场数(&F)"), page);
    shot->setObjectName(QStringLiteral("grpShot"));
    auto* shotRow = new QHBoxLayout(shot);
    // Box k stands for exactly k hits, and its state is written at position k of the flag string.
    for (int k = 0; k < 9; ++k) {
        shot_[k] = new QCheckBox(QString::number(k), shot);
        shot_[k]->setObjectName(QStringLiteral("chkShot%1").arg(k));
        shotRow->addWidget(shot_[k]);
    }
    layout->addWidget(shot);
    auto* ranges = new QGridLayout;
    edtMinVal_ = ShareEdit(page, "edtMinVal", "5.0");
    edtMaxVal_ = ShareEdit(page, "edtMaxVal", "20.0");
    edtErrMinVal_ = ShareEdit(page, "edtErrMinVal", "0.0");
    edtErrMaxVal_ = ShareEdit(page, "edtErrMaxVal", "30.0");
    ranges->addWidget(new QLabel(QStringLiteral("命中所选场数的媒体比例："), page), 0, 0);
    ranges->addWidget(edtMinVal_, 0, 1);
    ranges->addWidget(new QLabel(QStringLiteral("－"), page), 0, 2);
    ranges->addWidget(edtMaxVal_, 0, 3);
    ranges->addWidget(new QLabel(QStringLiteral("%"), page), 0, 4);
    ranges->addWidget(new QLabel(QStringLiteral("容错范围："), page), 1, 0);
    ranges->addWidget(edtErrMinVal_, 1, 1);
    ranges->addWidget(new QLabel(QStringLiteral("－"), page), 1, 2);
    ranges->addWidget(edtErrMaxVal_, 1, 3);
    ranges->addWidget(new QLabel(QStringLiteral("%"), page), 1, 4);
    auto* assistant = new QPushButton(QStringLiteral("过滤助手"), page);
    assistant->setObjectName(QStringLiteral("btnHisFlt"));
    // Without a host callback the button is disabled; AskAssistant also checks `stat_` itself.
    if (!stat_) {
        assistant->setEnabled(false);
        assistant->setToolTip(QStringLiteral("主程序未提供过滤助手"));
    }
    connect(assistant, &QPushButton::clicked, this, &TfrmFltGroupSpread::AskAssistant);
    ranges->addWidget(assistant, 0, 5, 2, 1);
    ranges->setColumnStretch(6, 1);
    layout->addLayout(ranges);

    lstFilter_ = new QListWidget(page);
    lstFilter_->setObjectName(QStringLiteral("lstFilter"));
    layout->addWidget(lstFilter_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = Button(page, "添加", "btnAdd", buttons);
    QPushButton* replace = Button(page, "替换", "btnReplace", buttons);
    QPushButton* remove = Button(page, "删除", "btnDelete", buttons);
    QPushButton* clear = Button(page, "全删", "btnDeleteAll", buttons);
    layout->addLayout(buttons);
    // When ComposeLine returns empty, nothing is added, but the last row is still selected, and
    // its text is shown again through ShowLine.
    connect(add, &QPushButton::clicked, this, [this] {
        const std::string line = ComposeLine();
        if (!line.empty()) lstFilter_->addItem(Q(line));
        lstFilter_->setCurrentRow(lstFilter_->count() - 1);
    });
    // Needs a selected line; on an empty composed line the item is left as it was.
    connect(replace, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = lstFilter_->currentItem();
        if (!item) return;
        const std::string line = ComposeLine();
        if (!line.empty()) item->setText(Q(line));
    });
    // Deleting a null current item does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete lstFilter_->currentItem(); });
    connect(clear, &QPushButton::clicked, lstFilter_, &QListWidget::clear);
    // Selecting a line fills the check boxes and range edits from it, so Replace starts from the
    // line's own values.
    connect(lstFilter_, &QListWidget::currentTextChanged, this, &TfrmFltGroupSpread::ShowLine);
}

void TfrmFltGroupSpread::BuildTolerance(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    chkCanErr_ = new QCheckBox(QStringLiteral("本级容错："), page);
    chkCanErr_->setObjectName(QStringLiteral("chkCanErr"));
    edtCanErr1_ = ToleranceEdit(page, "edtCanErr1");
    edtCanErr2_ = ToleranceEdit(page, "edtCanErr2");
    chkCanSupErr_ = new QCheckBox(QStringLiteral("超级容错："), page);
    chkCanSupErr_->setObjectName(QStringLiteral("chkCanSupErr"));
    edtCanSupErr1_ = ToleranceEdit(page, "edtCanSupErr1");
    edtCanSupErr2_ = ToleranceEdit(page, "edtCanSupErr2");
    row->addWidget(chkCanErr_);
    row->addWidget(edtCanErr1_);
    row->addWidget(new QLabel(QStringLiteral("－"), page));
    row->addWidget(edtCanErr2_);
    row->addSpacing(24);
    row->addWidget(chkCanSupErr_);
    row->addWidget(edtCanSupErr1_);
    row->addWidget(new QLabel(QStringLiteral("≤超容错≤"), page));
    row->addWidget(edtCanSupErr2_);
    row->addStretch(1);
    connect(chkCanErr_, &QCheckBox::toggled, this, &TfrmFltGroupSpread::UpdateTolerance);
    connect(chkCanSupErr_, &QCheckBox::toggled, this, &TfrmFltGroupSpread::UpdateTolerance);
    // Called once here because the boxes start unchecked and no toggled signal has fired yet.
    UpdateTolerance();
}

void TfrmFltGroupSpread::UpdateTolerance() {
    // The super level counts only inside the base level, as the host's dialogs have it.
    const bool base = chkCanErr_->isChecked();
    edtCanErr1_->setEnabled(base);
    edtCanErr2_->setEnabled(base);
    chkCanSupErr_->setEnabled(base);
    // The super range is editable only while both levels are checked.
    const bool super = base && chkCanSupErr_->isChecked();
    edtCanSupErr1_->setEnabled(super);
    edtCanSupErr2_->setEnabled(super);
}

void TfrmFltGroupSpread::ShowTipInfo() {
    // Rows count from 1; with no current row currentRow is -1, so the label reads "0/n".
    lblMTInfo_->setText(QStringLiteral("%1/%2").arg(lstMT_->currentRow() + 1).arg(lstMT_->count()));
}

// With boxes 0 and 2 checked and the defaults, the result is "YnYnnnnnn:5.0~20.0|0.0~30.0". It is
// empty, after a warning, when no box is checked, and callers then skip the line.
std::string TfrmFltGroupSpread::ComposeLine() {
    std::string flags;
    bool any = false;
    for (QCheckBox* box : shot_) {
        flags += box->isChecked() ? 'Y' : 'n';
        any = any || box->isChecked();
    }
    if (!any) {
        Warn(this, "对不起，请至少选择一个命中场数！");
        return {};
    }
    return flags + ":" + S(edtMinVal_->text()) + "~" + S(edtMaxVal_->text()) + "|" + S(edtErrMinVal_->text()) + "~" +
           S(edtErrMaxVal_->text());
}

void TfrmFltGroupSpread::ShowLine(const QString& text) {
    const std::string line = S(text);
    // Lines that IsConditionLine rejects change nothing.
    if (!TGroupSpread::IsConditionLine(line)) return;
    const std::size_t colon = line.find(':');
    for (std::size_t k = 0; k < 9; ++k)
        shot_[k]->setChecked(k < colon && line[k] == 'Y');
    const std::string ranges = line.substr(colon + 1);
    const std::size_t bar = ranges.find('|');
    const std::string share = ranges.substr(0, bar);
    // Without a bar the tolerance part is empty, so the error-range edits keep their current
    // values.
    const std::string tol = bar == std::string::npos ? std::string() : ranges.substr(bar + 1);
    // A range without '~' leaves both of its edits untouched.
    const auto fill = [](const std::string& range, QLineEdit* lo, QLineEdit* hi) {
        const std::size_t tilde = range.find('~');
        if (tilde == std::string::npos) return;
        lo->setText(Q(Trim(range.substr(0, tilde))));
        hi->setText(Q(Trim(range.substr(tilde + 1))));
    };
    fill(share, edtMinVal_, edtMaxVal_);
    fill(tol, edtErrMinVal_, edtErrMaxVal_);
}

void TfrmFltGroupSpread::ImportTips() {
    // Opens in the user folder; ReadTipFile chooses the parser by the file's extension.
    const QString start = QString::fromStdString(TLayout::Current().UserFolder());
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("导入"), start,
                                                      QStringLiteral("超级媒体文件(*.jsm);;投注结果文件(*.txt)"));
    if (file.isEmpty()) return;
    const std::vector<std::string> tips = TGroupSpreadFilter::ReadTipFile(S(file));
    if (tips.empty()) {
        Warn(this, "对不起，所选文件中没有媒体推荐复式！");
        return;
    }
    // The question arises only when tips already exist: setting ClearFlt4Load "1" clears without
    // asking, "2" keeps without asking, and any other value asks.
    if (lstMT_->count() > 0) {
        const std::string key =
            Trim(TExtIniFile(TLayout::Current().SettingsFile()).ReadString("SYSTEM", "ClearFlt4Load", ""));
        bool clear = key == "1";
        if (key != "1" && key != "2")
            clear = QMessageBox::question(this, QStringLiteral("系统提示"),
                                          QStringLiteral("导入文件前需要先清空原有数据吗？")) == QMessageBox::Yes;
        if (clear) lstMT_->clear();
    }
    // Imported tips are appended after whatever remains.
    for (const std::string& tip : tips)
        lstMT_->addItem(Q(tip));
    ShowTipInfo();
}

void TfrmFltGroupSpread::ExportTips() {
    QFileDialog dialog(this, QStringLiteral("导出"), QStringLiteral("分组分布投注结果.txt"),
                       QStringLiteral("投注结果文件(*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The overwrite question below is the program's own, with No as the default.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().front();
    if (QFileInfo::exists(file) &&
        QMessageBox::question(this, QStringLiteral("系统提示"),
                              QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n") + file,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // One tip per line with CRLF endings, converted to GB and written atomically.
    std::string text;
    for (int i = 0; i < lstMT_->count(); ++i)
        text += S(lstMT_->item(i)->text()) + "\r\n";
    if (TStatus st = TFileSystem::Real().WriteAtomic(S(file), Utf8ToGb(text)); !st)
        QMessageBox::warning(this, QStringLiteral("系统提示"),
                             QStringLiteral("对不起，保存文件失败！\r\n") + Q(st.Message()));
}

void TfrmFltGroupSpread::InputTip() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("输入投注"), QString::fromUtf8(kInputPrompt),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancel or blank input adds nothing; comma input is converted by InputToTip, and other text
    // is kept as typed, trimmed.
    if (!ok || text.trimmed().isEmpty()) return;
    lstMT_->addItem(Q(TGroupSpreadFilter::InputToTip(S(text))));
    lstMT_->setCurrentRow(lstMT_->count() - 1);
    ShowTipInfo();
}

void TfrmFltGroupSpread::AskAssistant() {
    if (!stat_) return;
    std::string flags;
    for (QCheckBox* box : shot_)
        flags += box->isChecked() ? 'Y' : 'n';
    const std::string caption = Utf8ToGb(kCaption);
    // Sends the GB caption and the current flag string; a null answer leaves the edits unchanged.
    const char* answer = stat_(caption.c_str(), flags.c_str(), 31005);
    if (!answer) return;
    // Reads at most 256 bytes of the GB answer, so an unterminated buffer is not overrun.
    const std::string range = GbToUtf8(std::string_view(answer, ::strnlen(answer, 256)));
    const std::size_t tilde = range.find('~');
    // The answer must read "min~max"; the upper part is taken up to 100 characters.
    if (range.empty() || tilde == std::string::npos) return;
    edtMinVal_->setText(Q(Trim(range.substr(0, tilde))));
    edtMaxVal_->setText(Q(Trim(range.substr(tilde + 1, 100))));
}

void TfrmFltGroupSpread::LoadSettings(const std::string& settings) {
    TFilterDialogModel model;
    // Set before loading, so the super tolerance level is read from the settings as well.
    model.SuperShown = true;
    model.LoadSettings(settings);
    chkCanErr_->setChecked(model.Base.On);
    edtCanErr1_->setValue(model.Base.Min);
    edtCanErr2_->setValue(model.Base.Max);
    chkCanSupErr_->setChecked(model.Super.On);
    edtCanSupErr1_->setValue(model.Super.Min);
    edtCanSupErr2_->setValue(model.Super.Max);
    // Both lists are cleared so loading replaces the previous content instead of appending to it.
    lstMT_->clear();
    lstFilter_->clear();
    if (!model.Lines.empty()) {
        // The first model line carries every tip, and TipTexts splits it; each later line is a
        // condition.
        for (const std::string& tip : TGroupSpread::TipTexts(model.Lines.front()))
            lstMT_->addItem(Q(tip));
        for (std::size_t i = 1; i < model.Lines.size(); ++i)
            lstFilter_->addItem(Q(model.Lines[i]));
    }
    ShowTipInfo();
    // setChecked emits toggled only when the state changes, so the enabled states are set again
    // here.
    UpdateTolerance();
}

std::string TfrmFltGroupSpread::ComposeSettings() {
    // An empty result, after the warning, is what the OK button, Save and Edit treat as "do
    // nothing".
    if (lstMT_->count() == 0) {
        Warn(this, "对不起，请至少录入一个以上媒体推荐复式！");
        return {};
    }
    TFilterDialogModel model;
    model.SuperShown = true;
    model.Base = {chkCanErr_->isChecked(), edtCanErr1_->value(), edtCanErr2_->value()};
    model.Super = {chkCanSupErr_->isChecked(), edtCanSupErr1_->value(), edtCanSupErr2_->value()};
    std::vector<std::string> tips;
    for (int i = 0; i < lstMT_->count(); ++i)
        tips.push_back(S(lstMT_->item(i)->text()));
    // Tips go first as a single line, then the conditions in list order, matching what
    // LoadSettings expects.
    model.Lines.push_back(TGroupSpread::TipLine(tips));
    for (int i = 0; i < lstFilter_->count(); ++i)
        model.Lines.push_back(S(lstFilter_->item(i)->text()));
    return model.ComposeSettings();
}

bool TfrmFltGroupSpread::Edit(std::string& settings, FltStatFunc stat) {
    // Without a QApplication, for instance under a bare QCoreApplication, no widget can be shown,
    // so false is returned and `settings` is left untouched.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    TfrmFltGroupSpread dialog(QApplication::activeWindow(), stat);
    dialog.LoadSettings(settings);
    if (dialog.exec() != QDialog::Accepted) return false;
    // On accept `settings` is overwritten; if composing yields empty, it is emptied and false is
    // returned.
    settings = dialog.ComposeSettings();
    return !settings.empty();
}

} // namespace qdg
