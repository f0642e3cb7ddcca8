#include "ui/filters/CommFilterFrame.h"

#include "core/TextUtil.h"
#include "filters/CommFilter.h"
#include "filters/CommGrammar.h"
#include "filters/FilterDialogModel.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/NotYet.h"
#include "ui/core/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qdg::ui {
namespace {

void SelectText(QComboBox* box, const std::string& text) {
    box->setCurrentIndex(box->findText(Q(text)));
}

} // namespace

TfrmCommFlt::TfrmCommFlt(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fraCommFlt"));
    setToolTip(Q(kCommFilterName));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    auto* select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelectFltA"));
    auto* canErr = new QPushButton(QStringLiteral("容错"), this);
    canErr->setObjectName(QStringLiteral("btnCanErrA"));
    auto* batch = new QPushButton(QStringLiteral("↓批量过滤助手"), this);
    batch->setObjectName(QStringLiteral("btnBatFltAide"));
    MarkNotYet(batch, batch->text()); // the batch assistant comes with the filter assistant
    grid->addWidget(select, 0, 0);
    grid->addWidget(batch, 0, 1, 1, 3);
    grid->addWidget(canErr, 0, 4);
    for (int i = 1; i <= kRows; ++i) {
        const TCommItem& item = kCommItems[i - 1];
        TRow& row = rows_[static_cast<std::size_t>(i - 1)];
        row.Check = new QCheckBox(this);
        row.Check->setObjectName(QStringLiteral("chkComm%1").arg(i));
        row.Check->setToolTip(Q(item.Name));
        row.Min = new QComboBox(this);
        row.Min->setObjectName(QStringLiteral("cbxMin%1").arg(i));
        row.Max = new QComboBox(this);
        row.Max->setObjectName(QStringLiteral("cbxMax%1").arg(i));
        for (int v = item.OfferMin; v <= item.OfferMax; ++v) {
            row.Min->addItem(QString::number(v));
            row.Max->addItem(QString::number(v));
        }
        SelectText(row.Min, std::to_string(item.InitMin));
        SelectText(row.Max, std::to_string(item.InitMax));
        row.Caption = new QLabel(QStringLiteral("≤%1≤").arg(Q(item.Name)), this);
        row.Caption->setObjectName(QStringLiteral("lblCommFlt%1").arg(i));
        row.Caption->setAlignment(Qt::AlignCenter);
        row.CanErr = new QCheckBox(this);
        row.CanErr->setObjectName(QStringLiteral("chkCanErr%1").arg(i));
        row.CanErr->setToolTip(QStringLiteral("计入总容错"));
        grid->addWidget(row.Check, i, 0);
        grid->addWidget(row.Min, i, 1);
        grid->addWidget(row.Caption, i, 2);
        grid->addWidget(row.Max, i, 3);
        grid->addWidget(row.CanErr, i, 4);
        connect(row.Check, &QCheckBox::toggled, this, [this, i] {
            RefreshRow(i);
            emit Modified();
        });
        connect(row.Min, &QComboBox::activated, this, &TfrmCommFlt::Modified);
        connect(row.Max, &QComboBox::activated, this, &TfrmCommFlt::Modified);
        connect(row.CanErr, &QCheckBox::clicked, this, &TfrmCommFlt::Modified);
        RefreshRow(i);
    }
    // Bounds sit next to their statistic; spare width goes to the right.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(kRows + 1, 1);
    connect(select, &QPushButton::clicked, this, [this] {
        const bool on = !RowBox(1)->isChecked();
        for (int i = 1; i <= kRows; ++i)
            RowBox(i)->setChecked(on);
    });
    connect(canErr, &QPushButton::clicked, this, [this] {
        const bool on = !ErrBox(1)->isChecked();
        for (int i = 1; i <= kRows; ++i)
            ErrBox(i)->setChecked(on);
        emit Modified();
    });
}

void TfrmCommFlt::RefreshRow(int i) {
    const TRow& row = rows_[static_cast<std::size_t>(i - 1)];
    const bool on = row.Check->isChecked();
    row.Min->setEnabled(on);
    row.Max->setEnabled(on);
    row.CanErr->setEnabled(on && totalOn_);
}

std::string TfrmCommFlt::ComposeSettings() const {
    std::string text;
    for (int i = 1; i <= kRows; ++i) {
        if (!RowBox(i)->isChecked()) continue;
        TCommLine v;
        v.Item = kCommItems[i - 1].Name;
        v.Bounds = {MinBox(i)->currentText().toInt(), MaxBox(i)->currentText().toInt()};
        text += TCommGrammar::Format(v) + ";";
    }
    return text;
}

std::string TfrmCommFlt::RangeProblem() const {
    for (int i = 1; i <= kRows; ++i) {
        if (!RowBox(i)->isChecked()) continue;
        const int min = MinBox(i)->currentText().toInt(), max = MaxBox(i)->currentText().toInt();
        if (min > max)
            return std::string(kRangeInverted) + "\r\n（" + std::to_string(min) + " ≤ " + kCommItems[i - 1].Name +
                   " ≤ " + std::to_string(max) + "）";
    }
    return {};
}

std::string TfrmCommFlt::ComposeTotalItems() const {
    std::string text;
    for (int i = 1; i <= kRows; ++i)
        if (RowBox(i)->isChecked() && ErrBox(i)->isEnabled() && ErrBox(i)->isChecked())
            text += std::string(kCommItems[i - 1].Name) + "|";
    return text;
}

void TfrmCommFlt::LoadSettings(const std::string& settings) {
    // Stored settings may use line breaks or ";" between lines.
    std::vector<TCommLine> lines;
    std::string refused;
    for (const std::string& line : TFilter::SplitSettings(settings)) {
        if (TrimView(line).empty()) continue;
        const TParsed<TCommLine> parsed = TCommGrammar::Parse(line);
        if (parsed)
            lines.push_back(parsed.Value());
        else if (refused.empty())
            refused = parsed.Error();
    }
    // A line the rows cannot show would be dropped at the next save: say so now.
    if (!refused.empty()) WarnBox(refused + "\r\n该条件未能载入常规过滤。", this);
    for (int i = 1; i <= kRows; ++i) {
        const TCommLine* found = nullptr;
        for (const TCommLine& line : lines)
            if (line.Item == kCommItems[i - 1].Name) {
                found = &line;
                break;
            }
        RowBox(i)->setChecked(found != nullptr);
        if (!found) continue;
        SelectText(MinBox(i), std::to_string(found->Bounds.Min));
        SelectText(MaxBox(i), std::to_string(found->Bounds.Max));
    }
}

void TfrmCommFlt::LoadTotalItems(const std::string& items) {
    for (int i = 1; i <= kRows; ++i)
        ErrBox(i)->setChecked(items.find(std::string(kCommItems[i - 1].Name) + "|") != std::string::npos);
}

void TfrmCommFlt::UntickAll() {
    for (int i = 1; i <= kRows; ++i)
        RowBox(i)->setChecked(false);
}

void TfrmCommFlt::SetTotalEnabled(bool on) {
    totalOn_ = on;
    for (int i = 1; i <= kRows; ++i)
        RefreshRow(i);
}

} // namespace qdg::ui
