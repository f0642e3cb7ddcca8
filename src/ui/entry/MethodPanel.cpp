/*
 * Builds the panel that chooses a bet method. Each method has one radio in its own grid row, with
 * its settings widgets on that row and a "…" editor button for four of them. UpdateEnabled enables
 * only the checked method's widgets, and user changes call it and emit Modified. WriteSettings
 * turns the checked method and its widgets into a TChip's ChipMode and ChipSet, and ReadSettings
 * parses them back, so both must agree on each mode's ChipSet format. RunEditor edits a settings
 * text through a registered editor or a multi-line text dialog.
 */
#include "ui/entry/MethodPanel.h"

#include "bets/Chip.h"
#include "ui/core/QtText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qdg::ui {
namespace {

struct TMethodInfo {
    const char* Name;
    const char* Caption;
    const char* Mode;
};
// The order follows TMethod: index m is the radio's group id, its grid row and the radios_ slot,
// and ModeText maps a checked index back to its Mode.
constexpr TMethodInfo kMethods[TfraChipMethod::MethodCount] = {
    {"rdbQPL", "全排组合 （中N保N）", "全排列"}, {"rdbPTDT", "普通胆拖", "普通胆拖"},
    {"rdbFZDT", "分组胆拖", "分组胆拖"},         {"rdbFZDJ", "分组叠加", "分组叠加"},
    {"rdbBZSS", "标准缩水", "标准缩水"},         {"rdbJDSS", "加胆缩水", "加胆缩水"},
    {"rdbStdImmit", "标准注水", "标准注水"},     {"rdbCoolImmit", "冷号注水", "冷号注水"},
};

struct TEditorInfo {
    const char* Name;
    const char* Caption; // of the settings dialog
    TfraChipMethod::TMethod Method;
};
// Method gives the grid row of the button and the method that RunEditor switches to after a
// confirmed edit.
constexpr TEditorInfo kEditors[TfraChipMethod::EditorCount] = {
    {"btnFZDT", "分组胆拖设置", TfraChipMethod::FZDT},
    {"btnFZDJ", "分组叠加设置", TfraChipMethod::FZDJ},
    {"btnJDSS", "复式胆注选择", TfraChipMethod::JDSS},
    {"btnCoolImmit", "冷号注水", TfraChipMethod::CoolImmit},
};

// Older projects name the covering matrices by a 12-match game; they all
// select the 7-of-8 library.
std::string MatrixNameOf(const std::string& stored) {
    if (stored == "中12保11" || stored == "中12保10" || stored == "中12保9") return kMatrixNames[0];
    // Any other stored name passes unchanged; when it is not an item, SelectItem leaves the box
    // without a selection.
    return stored;
}

// Selects `text` among the items; no selection when it is not one of them.
void SelectItem(QComboBox* box, const std::string& text) {
    // findText gives -1 for a missing text, and index -1 clears the selection.
    box->setCurrentIndex(box->findText(Q(text)));
}

// "a-b" into two boxes: the text before the first "-" and at most two characters after it.
void SelectRange(QComboBox* low, QComboBox* high, const std::string& range) {
    // Example: "5-9" selects 5 and 9, and "10-12" selects 10 and 12. A text without a dash gives
    // the whole text to the low box and an empty text to the high box, which clears it.
    const std::size_t dash = range.find('-');
    SelectItem(low, range.substr(0, dash));
    SelectItem(high, dash == std::string::npos ? std::string() : range.substr(dash + 1, 2));
}

} // namespace

TfraChipMethod::TfraChipMethod(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    auto* group = new QButtonGroup(this);
    for (int m = 0; m < MethodCount; ++m) {
        auto* radio = new QRadioButton(Q(kMethods[m].Caption), this);
        radio->setObjectName(Q(kMethods[m].Name));
        group->addButton(radio, m);
        grid->addWidget(radio, m, 0);
        radios_[static_cast<std::size_t>(m)] = radio;
    }
    // Checked before UpdateEnabled runs, so one method is checked and its widgets enabled from the
    // start.
    radios_[QPL]->setChecked(true);

    // A range row: low box, caption, high box.
    const auto rangeRow = [&](int row, QComboBox* low, const char* caption, QComboBox* high) {
        grid->addWidget(low, row, 1);
        grid->addWidget(new QLabel(Q(caption), this), row, 2, Qt::AlignCenter);
        grid->addWidget(high, row, 3);
    };
    // The items are "0".."12", so this range starts at 5-9.
    cbxFirstShotMin_ = NumberBox("cbxFirstShotMin", 12, 5);
    cbxFirstShotMax_ = NumberBox("cbxFirstShotMax", 12, 9);
    rangeRow(PTDT, cbxFirstShotMin_, "≤首选任中≤", cbxFirstShotMax_);

    edtFZDT_ = SettingsEdit("edtFZDT");
    edtFZDJ_ = SettingsEdit("edtFZDJ");
    // The settings edits span columns 1..4, leaving column 5 for the editor buttons.
    grid->addWidget(edtFZDT_, FZDT, 1, 1, 4);
    grid->addWidget(edtFZDJ_, FZDJ, 1, 1, 4);

    cbxBZSS_ = new QComboBox(this);
    cbxBZSS_->setObjectName(QStringLiteral("cbxBZSS"));
    cbxJDSS_ = new QComboBox(this);
    cbxJDSS_->setObjectName(QStringLiteral("cbxJDSS"));
    for (const char* name : kMatrixNames) {
        cbxBZSS_->addItem(Q(name));
        cbxJDSS_->addItem(Q(name));
    }
    grid->addWidget(cbxBZSS_, BZSS, 1);
    edtJDSS_ = SettingsEdit("edtJDSS");
    edtJDSS_->setText(QStringLiteral("nnnnnnnnnnnn"));
    grid->addWidget(cbxJDSS_, JDSS, 1);
    grid->addWidget(edtJDSS_, JDSS, 2, 1, 3);

    // An 8-position bet hits at most 8: the range starts at the top.
    cbxShotMin_ = NumberBox("cbxShotMin", 12, 6);
    cbxShotMax_ = NumberBox("cbxShotMax", 12, 8);
    rangeRow(StdImmit, cbxShotMin_, "≤复式猜中≤", cbxShotMax_);

    edtCoolImmit_ = SettingsEdit("edtCoolImmit");
    grid->addWidget(edtCoolImmit_, CoolImmit, 1, 1, 4);

    for (int e = 0; e < EditorCount; ++e) {
        auto* button = new QPushButton(QStringLiteral("…"), this);
        button->setObjectName(Q(kEditors[e].Name));
        button->setToolTip(Q(kEditors[e].Caption));
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 12);
        connect(button, &QPushButton::clicked, this, [this, e] { RunEditor(static_cast<TEditor>(e)); });
        grid->addWidget(button, kEditors[e].Method, 5);
    }
    // Extra width goes to column 4, and the empty row after the last method takes extra height,
    // keeping the rows at the top.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(MethodCount, 1);

    // idClicked fires only on user clicks, so SetMethod called from code emits no Modified.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        UpdateEnabled();
        emit Modified();
    });
    for (QComboBox* box : {cbxBZSS_, cbxJDSS_})
        connect(box, &QComboBox::activated, this, [this] {
            UpdateEnabled();
            emit Modified();
        });
    for (QComboBox* box : {cbxFirstShotMin_, cbxFirstShotMax_, cbxShotMin_, cbxShotMax_})
        connect(box, &QComboBox::activated, this, &TfraChipMethod::Modified);
    UpdateEnabled();
}

QComboBox* TfraChipMethod::NumberBox(const char* name, int last, int current) {
    auto* box = new QComboBox(this);
    box->setObjectName(Q(name));
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
    box->setCurrentIndex(current);
    return box;
}

QLineEdit* TfraChipMethod::SettingsEdit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Q(name));
    edit->setReadOnly(true);
    return edit;
}

void TfraChipMethod::UpdateEnabled() {
    const auto on = [this](TMethod m) { return radios_[m]->isChecked(); };
    cbxFirstShotMin_->setEnabled(on(PTDT));
    cbxFirstShotMax_->setEnabled(on(PTDT));
    edtFZDT_->setEnabled(on(FZDT));
    edtFZDJ_->setEnabled(on(FZDJ));
    cbxBZSS_->setEnabled(on(BZSS));
    cbxJDSS_->setEnabled(on(JDSS));
    edtJDSS_->setEnabled(on(JDSS));
    cbxShotMin_->setEnabled(on(StdImmit));
    cbxShotMax_->setEnabled(on(StdImmit));
    edtCoolImmit_->setEnabled(on(CoolImmit));
}

void TfraChipMethod::SetMethod(TMethod method) {
    radios_[method]->setChecked(true);
    UpdateEnabled();
}

std::string TfraChipMethod::ModeText() const {
    // The loop starts after QPL, which is also the answer when no other radio is checked.
    for (int m = PTDT; m < MethodCount; ++m)
        if (radios_[static_cast<std::size_t>(m)]->isChecked()) return kMethods[m].Mode;
    return kMethods[QPL].Mode;
}

void TfraChipMethod::WriteSettings(TChip& chip) const {
    chip.ChipMode = ModeText();
    const auto text = [](const QComboBox* box) { return S(box->currentText()); };
    // Example: PTDT with 5 and 9 gives "5-9", and JDSS gives "matrix:edit text". For 全排列 no branch
    // matches and ChipSet keeps its previous value.
    if (chip.ChipMode == "普通胆拖")
        chip.ChipSet = text(cbxFirstShotMin_) + "-" + text(cbxFirstShotMax_);
    else if (chip.ChipMode == "分组胆拖")
        chip.ChipSet = S(edtFZDT_->text());
    else if (chip.ChipMode == "分组叠加")
        chip.ChipSet = S(edtFZDJ_->text().trimmed());
    else if (chip.ChipMode == "标准缩水")
        chip.ChipSet = text(cbxBZSS_);
    else if (chip.ChipMode == "加胆缩水")
        chip.ChipSet = text(cbxJDSS_) + ":" + S(edtJDSS_->text());
    else if (chip.ChipMode == "标准注水")
        chip.ChipSet = text(cbxShotMin_) + "-" + text(cbxShotMax_);
    else if (chip.ChipMode == "冷号注水")
        chip.ChipSet = S(edtCoolImmit_->text());
}

void TfraChipMethod::ReadSettings(const TChip& chip) {
    const std::string& mode = chip.ChipMode;
    const std::string& set = chip.ChipSet;
    // Modes are matched by the Mode strings of kMethods; any other mode, including an empty one,
    // selects QPL. The widgets of the methods not chosen keep their values.
    if (mode == "普通胆拖") {
        SetMethod(PTDT);
        SelectRange(cbxFirstShotMin_, cbxFirstShotMax_, set);
    } else if (mode == "标准注水") {
        SetMethod(StdImmit);
        SelectRange(cbxShotMin_, cbxShotMax_, set);
    } else if (mode == "分组胆拖") {
        SetMethod(FZDT);
        edtFZDT_->setText(Q(set));
    } else if (mode == "分组叠加") {
        SetMethod(FZDJ);
        edtFZDJ_->setText(Q(set));
    } else if (mode == "冷号注水") {
        SetMethod(CoolImmit);
        edtCoolImmit_->setText(Q(set));
    } else if (mode == "标准缩水") {
        SetMethod(BZSS);
        SelectItem(cbxBZSS_, MatrixNameOf(set));
    } else if (mode == "加胆缩水") {
        SetMethod(JDSS);
        // The search starts at index 1, so a leading colon is not taken as the separator. Without
        // a colon, JDSS is selected but its box and edit keep their previous values. At most 100
        // characters after the colon are taken.
        const std::size_t colon = set.find(':', 1);
        if (colon != std::string::npos) {
            SelectItem(cbxJDSS_, MatrixNameOf(set.substr(0, colon)));
            edtJDSS_->setText(Q(set.substr(colon + 1, 100)));
        }
    } else {
        SetMethod(QPL);
    }
}

void TfraChipMethod::RunEditor(TEditor editor) {
    // Any editor other than the first three uses the CoolImmit edit.
    QLineEdit* edit = editor == EditFZDT   ? edtFZDT_
                      : editor == EditFZDJ ? edtFZDJ_
                      : editor == EditJDSS ? edtJDSS_
                                           : edtCoolImmit_;
    std::string text = S(edit->text());
    bool confirmed = false;
    // A registered editor gets the panel and the current text. Its boolean result decides whether
    // the text it leaves is written back.
    if (editors_[editor]) {
        confirmed = editors_[editor](this, text);
    } else {
        // Until a method has its own dialog: its settings text, one group per line.
        QString lines = Q(text);
        // Groups are separated by ';' in the stored text and shown one per line. Example: "a;b"
        // shows two lines. Trimming before the join drops empty leading and trailing lines, so no
        // empty group is added at either end.
        lines.replace(u';', u'\n');
        lines = QInputDialog::getMultiLineText(this, Q(kEditors[editor].Caption), Q(kEditors[editor].Caption), lines,
                                               &confirmed);
        if (confirmed) text = S(lines.trimmed().replace(u'\n', u';'));
    }
    if (!confirmed) return;
    edit->setText(Q(text));
    // A confirmed edit also selects the editor's method. A cancelled one changes nothing and emits
    // nothing.
    SetMethod(kEditors[editor].Method);
    emit Modified();
}

} // namespace qdg::ui
