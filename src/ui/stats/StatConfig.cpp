/*
 * Builds the statistics settings dialog. It shows one spin box for the default number of issues,
 * one for the chart's line width, and two colour buttons for the chart background and the line
 * colour, all filled from the stored settings. Each colour button keeps its current choice in a
 * "colour" property and repaints itself through a style sheet. Save later finds these widgets by
 * their object names and writes all four values back. OK saves and then accepts, while Cancel
 * rejects without writing anything.
 */
#include "ui/stats/StatConfig.h"
#include "ui/stats/StatBase.h"

#include "config/SettingsKeys.h"
#include "core/ShareFunc.h"
#include "data/LotIssue.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolBox>
#include <QTreeWidget>
#include <QValueAxis>
#include <cmath>

#include <filesystem>

namespace qdg::ui {

TfrmStatConfig::TfrmStatConfig(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmStatConfig"), QStringLiteral("统计参数设置"), kHelpHisStat) {
    auto* form = new QFormLayout;
    auto* issues = new QSpinBox(this);
    issues->setObjectName(QStringLiteral("edtDefaultIssues"));
    issues->setRange(1, 9999);
    // A stored value outside 1..9999 is clamped before use, so the dialog always opens on a legal
    // value; for example, a stored 0 shows as 1 and a stored 20000 shows as 9999.
    issues->setValue(std::clamp(ReadSettingInt(keys::DefaultIssues), 1, 9999));
    form->addRow(QStringLiteral("彩票默认统计期数："), issues);
    Body()->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral("走势图(&Z)"), this);
    auto* groupForm = new QFormLayout(group);
    auto* width = new QSpinBox(group);
    width->setObjectName(QStringLiteral("edtGraphLineWide"));
    width->setRange(1, 10);
    width->setValue(std::clamp(ReadSettingInt(keys::LineWide), 1, 10));
    groupForm->addRow(QStringLiteral("线条粗细："), width);
    // Builds the button for one settings key. The by-reference captures are used only while the
    // constructor runs. The click handler captures b and a copy of paint by value, so it stays
    // valid after this lambda has returned.
    const auto colourButton = [&](const char* objectName, const TSettingKey& key) {
        auto* b = new QPushButton(group);
        b->setObjectName(QString::fromLatin1(objectName));
        // The stored int is decoded by StoredColour (red in the low byte) and kept on the button
        // as the chosen, not yet saved, colour.
        b->setProperty("colour", StoredColour(ReadSettingInt(key)));
        const auto paint = [b] {
            b->setStyleSheet(QStringLiteral("background-color: %1").arg(b->property("colour").value<QColor>().name()));
        };
        paint();
        connect(b, &QPushButton::clicked, this, [this, b, paint] {
            const QColor c = QColorDialog::getColor(b->property("colour").value<QColor>(), this);
            // An invalid colour means the colour dialog was cancelled, so the button keeps its
            // earlier colour.
            if (!c.isValid()) return;
            b->setProperty("colour", c);
            paint();
        });
        return b;
    };
    QPushButton* bg = colourButton("pnlGraphBgColor", keys::GraphBgColor);
    QPushButton* line = colourButton("pnlLineColor1", keys::LineColor1);
    groupForm->addRow(QStringLiteral("图案底色："), bg);
    groupForm->addRow(QStringLiteral("线条颜色："), line);
    Body()->addWidget(group);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    // Save runs before accept, so settings are written only when OK is pressed.
    connect(ok, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the widgets back by the object names given in the constructor. If a name changes in one
// place but not the other, findChild returns null.
void TfrmStatConfig::Save() {
    TSettingsWriter write(this);
    const auto spin = [this](const char* name) { return findChild<QSpinBox*>(QString::fromLatin1(name))->value(); };
    const auto colour = [this](const char* name) {
        return ColourToStore(findChild<QPushButton*>(QString::fromLatin1(name))->property("colour").value<QColor>());
    };
    write.Int(keys::DefaultIssues.Section, keys::DefaultIssues.Key, spin("edtDefaultIssues"));
    write.Int(keys::LineWide.Section, keys::LineWide.Key, spin("edtGraphLineWide"));
    // Colours are written through ColourToStore, in the same layout that StoredColour reads when
    // the dialog opens.
    write.Int(keys::GraphBgColor.Section, keys::GraphBgColor.Key, colour("pnlGraphBgColor"));
    write.Int(keys::LineColor1.Section, keys::LineColor1.Key, colour("pnlLineColor1"));
}

} // namespace qdg::ui
