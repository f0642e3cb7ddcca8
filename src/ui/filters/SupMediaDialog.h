#pragma once

#include "filters/MediaBatch.h"
#include "ui/filters/FilterDialogBase.h"
#include "ui/filters/MediaShotSet.h"

#include <array>

class QListWidget;
class QRadioButton;
class QSpinBox;

namespace qdg::ui {

class TBoundRow;
class TfraCompound;
class TKeepDelete;

// "导出过滤模板": asks for a name (and, for an existing one, whether to
// replace it) and saves the ranges of the condition lines; false when not saved.
bool AskSaveMediaTemplate(QWidget* owner, const std::vector<std::string>& lines);

// "超级媒体过滤": one condition per media tip, with the batch settings,
// templates, imports and exports, and the page that filters with a list of
// media-filter files.
class TfrmFltSupMedia : public TfrmSupFltBase2 {
    Q_OBJECT
public:
    TfrmFltSupMedia(QWidget* parent, const std::string& kind);
    ~TfrmFltSupMedia() override;
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;

    // The editor's ranges and operation for a tip from elsewhere.
    std::string LineFor(const std::string& name, const std::string& tip) const;
    bool Validate();
    bool ImportFromDatabase();
    // "媒体号码统计": the tips' code shares; on "返回结果" the three proposals become conditions.
    bool CodeStatistics();
    void ImportDraws();
    bool ImportFile(const std::string& fileName);
    bool SaveFile(const std::string& fileName);
    int SaveToDatabase();
    void SetStates(int how); // 0 all, 1 none, 2 invert
    void StepRanges(bool tolerance, bool upper, int delta);
    void SortBy(bool size);
    void ApplyBands(const std::vector<TMediaBand>& bands, bool all);
    // The batch page: its files and total tolerance.
    TMediaBatch Batch() const;
    void SetBatch(const TMediaBatch& batch);
    void RunBatch();
    // "批量校验": the batch chain's validation over the main window's bets.
    void ValidateBatch();
    QListWidget* Files() const { return lstFltFiles_; }

protected:
    QStringList LineColumns(const std::string& line) const override;
    void Decorate(QTreeWidgetItem* item, const std::string& line) const override;

private:
    void BuildBatchPage();
    void RangeChanged(bool tolerance, bool upper);
    QComboBox* cbxMTName_;
    TfraCompound* fraChip_;
    TBoundRow* hits_;
    TBoundRow* tolerance_;
    TKeepDelete* keep_;
    QRadioButton* rdbEditMod_;
    QRadioButton* rdbModifyMod_;
    QListWidget* lstFltFiles_ = nullptr;
    QCheckBox* chkPLMT_ = nullptr;
    QSpinBox* edtPLMTMin_ = nullptr;
    QSpinBox* edtPLMTMax_ = nullptr;
};

} // namespace qdg::ui
