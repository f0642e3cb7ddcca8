#pragma once

#include "filters/GroupGrammar.h"
#include "ui/filters/FilterDialogBase.h"

namespace qdg::ui {

// The dialog of the six group filters: a statistic of the kind's family over
// a group of positions, kept or removed within a range.
class TfrmFltCommFz : public TfrmFzFltBase {
    Q_OBJECT
public:
    TfrmFltCommFz(QWidget* parent, const std::string& kind);

    // The family of statistics the statistic box offers (0..5).
    void SetGroupType(int groupType);
    int GroupType() const { return groupType_; }

    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;
    void BoundLimits(const std::string& line, int& lowest, int& highest) const override;
    // "全部 =>": one line per statistic of the family, full range each.
    void AddAll();

private:
    void StatisticChanged();
    TGroupLine LineOf(const std::string& item, const std::string& group, const grammar::TBounds& bounds) const;
    QComboBox* cbxFZType_;
    int groupType_ = 0;
};

} // namespace qdg::ui
