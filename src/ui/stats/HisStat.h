#pragma once

#include "ui/stats/StatBase.h"

class QToolBox;

namespace qdg::ui {

// "历史数据统计": the fixed tables and trend items over the draws.
class TfrmHisStat : public TfrmStat {
    Q_OBJECT
public:
    explicit TfrmHisStat(QWidget* parent);
    void ShowItem(int tag) override;
    int BuildPages(const std::string& folder) override;
    QToolBox* Groups() const { return groups_; }

private:
    QToolBox* groups_;
};

} // namespace qdg::ui
