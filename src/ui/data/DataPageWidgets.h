/*
 * Builds the pieces the data pages repeat, and reads the game name and an issue's end of sale,
 * with fallbacks when there is no program context.
 */
#pragma once

// What the pages of the lottery data window share.
#include "core/ProgramContext.h"
#include "data/Database.h"
#include "data/LotIssue.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

namespace qdg::ui::data_pages {

inline QLineEdit* NumberEdit(QWidget* page, const char* name) {
    auto* edit = new QLineEdit(QStringLiteral("0"), page);
    edit->setObjectName(Q(name));
    return edit;
}

// The row over the fixture and odds pages: the issue box, the issue's end
// of sale, and the page's buttons.
inline QHBoxLayout* IssueRow(QWidget* page, const char* boxName, QComboBox*& box, const char* labelName, QLabel*& label,
                             std::initializer_list<QPushButton*> buttons) {
    // The row has no parent; the caller adds it to its page's layout, which then takes it over.
    auto* row = new QHBoxLayout;
    box = new QComboBox(page);
    box->setObjectName(Q(boxName));
    label = new QLabel(page);
    label->setObjectName(Q(labelName));
    row->addWidget(new QLabel(QStringLiteral("选择彩票期号："), page));
    row->addWidget(box);
    row->addWidget(label);
    // The stretch pushes the buttons to the right end, after the issue box and the label.
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

inline const TProgramContext* Context() {
    return Bench().Context();
}

inline std::string GameName() {
    const std::string name = Context() ? Context()->LotteryInfo.LotteryName : std::string();
    // With no context, or an empty name, GoalsGameInfo's lottery name is used.
    return name.empty() ? GoalsGameInfo().LotteryName : name;
}

inline std::string EndOfSale(TdmLottery& dm, const std::string& issue) {
    const double end = TLotIssue(dm).GetEndTime(issue);
    // An end time of zero or less gives empty text.
    return end > 0 ? TDatabase::FormatDate(end) + " 截止" : std::string();
}

} // namespace qdg::ui::data_pages
