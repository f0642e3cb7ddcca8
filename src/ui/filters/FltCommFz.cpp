#include "ui/filters/FltCommFz.h"

#include "core/LotFunc.h"
#include "filters/GroupFilter.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

int FamilyOf(const TFilter* filter) {
    const auto* group = dynamic_cast<const TCommGroupFilter*>(filter);
    return group ? group->GroupType : 0;
}

bool ItemRange(const std::string& item, int& lowest, int& highest) {
    return TLotFunc::IndexRange(TLotFunc::IndexOfName(item), false, lowest, highest);
}

} // namespace

TfrmFltCommFz::TfrmFltCommFz(QWidget* parent, const std::string& kind)
    : TfrmFzFltBase(parent, kind, kHelpGroupFilters[0]) {
    setObjectName(QStringLiteral("frmFltCommFz"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("统计项目："), this));
    cbxFZType_ = new QComboBox(this);
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    row->addWidget(cbxFZType_, 1);
    GroupEditor()->addLayout(row);
    auto* addAll = new QPushButton(QStringLiteral("全部 =>"), this);
    addAll->setObjectName(QStringLiteral("btnAddAll"));
    addAll->setAutoDefault(false);
    addAll->setToolTip(QStringLiteral("按当前分组为每个统计项目添加一条全范围条件"));
    BoundRow()->addWidget(addAll);
    connect(addAll, &QPushButton::clicked, this, &TfrmFltCommFz::AddAll);
    // The group filters set their ranges from past draws in one go.
    ShowBatchAssistant(true);
    connect(cbxFZType_, &QComboBox::currentIndexChanged, this, &TfrmFltCommFz::StatisticChanged);
    SetGroupType(FamilyOf(NewFilter().get()));
}

void TfrmFltCommFz::SetGroupType(int groupType) {
    groupType_ = groupType >= 0 && groupType < 6 ? groupType : 0;
    SetHelpTopic(kHelpGroupFilters[groupType_]);
    const QSignalBlocker block(cbxFZType_);
    cbxFZType_->clear();
    for (const std::string& item : TCommGroupFilter::FamilyItems(groupType_))
        cbxFZType_->addItem(Q(item));
    cbxFZType_->setCurrentIndex(0);
    StatisticChanged();
}

void TfrmFltCommFz::StatisticChanged() {
    int lowest = 0, highest = 8;
    ItemRange(S(cbxFZType_->currentText()), lowest, highest);
    FillBounds(lowest, highest);
}

void TfrmFltCommFz::BoundLimits(const std::string& line, int& lowest, int& highest) const {
    // The statistic's own range: a sum goes past 8, a field difference below 0.
    lowest = 0;
    highest = 8;
    std::string item = line.size() > 1 && line[1] == '|' ? line.substr(2) : line;
    item = item.substr(0, item.find(':'));
    ItemRange(item, lowest, highest);
}

std::string TfrmFltCommFz::ComposeLine() {
    if (!CheckRange(MinBox()->currentText().toInt(), MaxBox()->currentText().toInt(), true)) return {};
    const std::string group = ComposeGroup();
    if (group.empty()) return {};
    return KeepPrefix() + S(cbxFZType_->currentText()) + ":" + group + ":" + ComposeRange();
}

void TfrmFltCommFz::ShowLine(const std::string& text) {
    std::string line = text;
    ShowKeepPrefix(line);
    const std::size_t first = line.find(':');
    if (first == std::string::npos) return;
    const QString item = Q(line.substr(0, first));
    // A known statistic of another family is shown as written.
    if (cbxFZType_->findText(item) < 0) cbxFZType_->addItem(item);
    cbxFZType_->setCurrentIndex(cbxFZType_->findText(item));
    const std::size_t second = line.find(':', first + 1);
    ShowGroup(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (second != std::string::npos) ShowRange(line.substr(second + 1));
}

std::string TfrmFltCommFz::AssistantParams() const {
    return S(cbxFZType_->currentText()) + ":" + Group();
}

void TfrmFltCommFz::AddAll() {
    const std::string group = ComposeGroup();
    if (group.empty()) return;
    for (const std::string& item : TCommGroupFilter::FamilyItems(groupType_)) {
        int lowest = 0, highest = 8;
        ItemRange(item, lowest, highest);
        AppendLine(KeepPrefix() + item + ":" + group + ":" + std::to_string(lowest) + "~" + std::to_string(highest));
    }
}

} // namespace qdg::ui
