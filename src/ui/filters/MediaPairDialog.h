#pragma once

#include "filters/MediaGrammar.h"
#include "ui/filters/FilterDialogBase.h"

#include <array>

class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace qdg::ui {

class TBoundRow;

// "超级媒体对比过滤" and "媒体同对同错过滤": first the media tips, then
// conditions on two of them (the difference of the bet's hits on the two,
// or the positions both get right or wrong if the bet were the draw).
class TfrmFltMediaPair : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltMediaPair(QWidget* parent, const std::string& kind);
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;
    void BoundLimits(const std::string& line, int& lowest, int& highest) const override;

    // False when the tip is empty or the same medium with the same tip is listed already.
    bool AddMedia(const std::string& name, const std::string& tip);
    // "删除": the selected media go, with their names in both boxes.
    void RemoveSelectedMedia();
    // The tips from the database ("本期推荐").
    void ImportMedia();
    // "导入": the media of a ".mdc" or ".jsm" file appended; "导出": the list as a ".mdc" file.
    void ImportMediaFile(const std::string& fileName);
    TStatus ExportMedia(const std::string& fileName) const;
    // "添加全部": a line for every pair of media; "按序添加": for rows 1 and 2, 3 and 4, … (an odd last row left out).
    void AddPairs(bool all);
    // Templates of ranges per media pair (the file of the program's context).
    bool SaveTemplate(const std::string& name);
    int ApplyTemplate(const std::string& name);
    bool SameHit() const { return sameHit_; }

private:
    // "n/m" beside the list: the current row and the rows.
    void ShowMediaCount();
    void Chosen(int side);
    std::string PairLine(int a, int b) const;
    // The line of two media and their tips with the item and ranges of the editor.
    std::string LineOf(const std::string& nameA, const std::string& tipA, const std::string& nameB,
                       const std::string& tipB) const;
    // A line through the kind's grammar and back.
    TParsed<TMediaPairLine> ParseLine(const std::string& line) const;
    std::string FormatLine(const TMediaPairLine& value) const;
    std::vector<std::pair<std::string, std::string>> media_;
    bool sameHit_;
    QTreeWidget* lvwMTData_;
    QLabel* lblMTInfo_;
    std::array<QComboBox*, 2> cbxMTName_{};
    std::array<QLineEdit*, 2> edtMedia_{};
    TBoundRow* range_;
    TBoundRow* errRange_ = nullptr;
    std::array<QRadioButton*, 3> items_{};
};

} // namespace qdg::ui
