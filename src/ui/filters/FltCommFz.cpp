/*
 * A dialog for group-statistic filters: the user picks a statistic from the family of the filter's
 * GroupType, a position group and bounds, and the dialog writes them as one TGroupGrammar line.
 * The family comes from a probe filter at construction; SetGroupType refills the statistic box,
 * and StatisticChanged resets the bound boxes to the chosen statistic's range. ShowLine parses a
 * line back into the controls, and AddAll appends a whole-range line for every statistic of the
 * family.
 */
#include "ui/filters/FltCommFz.h"

#include "core/LotFunc.h"
#include "filters/FilterKinds.h"
#include "filters/GroupFilter.h"
#include "filters/GroupGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/QtText.h"
#include "ui/filters/FilterFrames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// A null or non-group filter falls back to family 0.
int FamilyOf(const TFilter* filter) {
    const auto* group = dynamic_cast<const TCommGroupFilter*>(filter);
    return group ? group->GroupType : 0;
}

void ItemRange(const std::string& item, int& lowest, int& highest) {
    TGroupGrammar::ItemRange(TLotFunc::IndexOfName(item), lowest, highest);
}

} // namespace

// The probe filter from NewFilter lives only until the end of the SetGroupType call expression;
// only its GroupType is kept.
TfrmFltCommFz::TfrmFltCommFz(QWidget* parent, const std::string& kind)
    : TfrmFzFltBase(parent, kind, HelpTopicOf(kind)) {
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
    // Types outside 0..5 fall back to family 0.
    groupType_ = groupType >= 0 && groupType < 6 ? groupType : 0;
    SetHelpTopic(HelpTopicOf(TCommGroupFilter::FamilyKind(groupType_)));
    // The blocker keeps clear and refill from firing currentIndexChanged item by item;
    // StatisticChanged then runs once for the final selection.
    const QSignalBlocker block(cbxFZType_);
    cbxFZType_->clear();
    for (const std::string& item : TCommGroupFilter::FamilyItems(groupType_))
        cbxFZType_->addItem(Q(item));
    cbxFZType_->setCurrentIndex(0);
    StatisticChanged();
}

void TfrmFltCommFz::StatisticChanged() {
    // 0..8 is the starting range handed to ItemRange for the chosen statistic.
    int lowest = 0, highest = 8;
    ItemRange(S(cbxFZType_->currentText()), lowest, highest);
    FillBounds(lowest, highest);
}

// An unparsable line passes item id -1 to ItemRange.
void TfrmFltCommFz::BoundLimits(const std::string& line, int& lowest, int& highest) const {
    // The statistic's own range: a sum goes past 8, a field difference below 0.
    const TParsed<TGroupLine> parsed = TGroupGrammar::Parse(line);
    TGroupGrammar::ItemRange(parsed ? parsed.Value().ItemId : -1, lowest, highest);
}

std::string TfrmFltCommFz::ComposeLine() {
    // Inverted bounds or an empty group return an empty string, meaning no line is composed.
    if (!CheckRange(MinBox()->currentText().toInt(), MaxBox()->currentText().toInt(), true)) return {};
    const std::string group = ComposeGroup();
    if (group.empty()) return {};
    return TGroupGrammar::Format(LineOf(S(cbxFZType_->currentText()), group, Bounds()->Value()));
}

TGroupLine TfrmFltCommFz::LineOf(const std::string& item, const std::string& group,
                                 const grammar::TBounds& bounds) const {
    TGroupLine v;
    const std::string prefix = KeepPrefix();
    // Only the first character is tested: "D|" deletes, any other non-empty prefix keeps, and an
    // empty prefix means none.
    v.Prefix = prefix.empty()     ? TGroupLine::TPrefix::None
               : prefix[0] == 'D' ? TGroupLine::TPrefix::Delete
                                  : TGroupLine::TPrefix::Keep;
    v.Item = item;
    v.ItemId = TLotFunc::IndexOfName(item);
    v.Positions = grammar::FlagsOf(group);
    v.Bounds = bounds;
    return v;
}

void TfrmFltCommFz::ShowLine(const std::string& text) {
    const TParsed<TGroupLine> parsed = TGroupGrammar::Parse(text);
    if (!parsed) return;
    const TGroupLine& v = parsed.Value();
    // Turns the parsed prefix back into the "K|"/"D|" form that ShowKeepPrefix takes off.
    std::string prefix = v.Prefix == TGroupLine::TPrefix::None ? "" : v.IsDelete() ? "D|" : "K|";
    ShowKeepPrefix(prefix);
    const QString item = Q(v.Item);
    // A known statistic of another family is shown as written.
    if (cbxFZType_->findText(item) < 0) cbxFZType_->addItem(item);
    cbxFZType_->setCurrentIndex(cbxFZType_->findText(item));
    ShowGroup(grammar::FormatFlags(v.Positions));
    Bounds()->ShowValue(v.Bounds);
}

// The statistic name and the group joined by ":", e.g. the current item text, a colon, then the
// group text.
std::string TfrmFltCommFz::AssistantParams() const {
    return S(cbxFZType_->currentText()) + ":" + Group();
}

// An empty group stops before anything is appended; otherwise every statistic of the family gets
// its own whole range from ItemRange.
void TfrmFltCommFz::AddAll() {
    const std::string group = ComposeGroup();
    if (group.empty()) return;
    for (const std::string& item : TCommGroupFilter::FamilyItems(groupType_)) {
        grammar::TBounds whole;
        TGroupGrammar::ItemRange(TLotFunc::IndexOfName(item), whole.Min, whole.Max);
        AppendLine(TGroupGrammar::Format(LineOf(item, group, whole)));
    }
}

} // namespace qdg::ui
