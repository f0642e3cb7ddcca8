#pragma once

#include "ui/entry/ChipEdit.h"
#include "ui/filters/FilterDialogBase.h"

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QSlider;

namespace qdg::ui {

// "分组胆拖设置": position groups with the range of first choices hit, "YYnnYYnn:1-3".
class TfrmFZDTSet : public TfrmFzFltBase {
    Q_OBJECT
public:
    explicit TfrmFZDTSet(QWidget* parent);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    // The method panel's editor: `text` holds the lines joined by ";".
    static bool Edit(QWidget* parent, std::string& text);
};

// "分组叠加设置": choice groups (32 flags: position by position, choices 1-4) with a range.
class TfrmFZDJSet : public TfrmFzFltBase {
    Q_OBJECT
public:
    explicit TfrmFZDJSet(QWidget* parent);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    QCheckBox* Choice(int position, int choice) const {
        return boxes_[static_cast<std::size_t>(position * 4 + choice)];
    }
    // The column button of choice k (0..3).
    void ToggleColumn(int choice);
    static bool Edit(QWidget* parent, std::string& text);

private:
    std::array<QCheckBox*, 32> boxes_{};
};

// "冷号注水": the cold codes and how many of them a bet may hold, "grid:min-max".
class TfrmCoolImmit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmCoolImmit(QWidget* parent);
    std::string GetColdText() const;
    void SetColdText(const std::string& text);
    // The panel's editor: the entry's compound bet marks the codes that cannot be cold.
    static bool Edit(QWidget* parent, std::string& text);

private:
    TBoundRow* bounds_;
};

// "媒体回填": a compound bet of the codes enough media tips share.
class TfrmMTTZ : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmMTTZ(QWidget* parent);
    ~TfrmMTTZ() override;
    // Opens the dialog; the built bet, or empty when cancelled.
    static std::string MediaBackFill(QWidget* parent);
    void AddTips(const std::vector<std::string>& tips);
    void SetThreshold(int percent);
    std::string Result() const;
    QListWidget* List() const { return lstChip_; }

private:
    void Recount();
    QListWidget* lstChip_;
    QSlider* tkbPL_;
    QLabel* lblSelectPL_;
    QLineEdit* edtResult_;
    QLabel* lblChipCount_;
    std::array<std::array<QLabel*, 4>, 8> bars_{};
};

} // namespace qdg::ui
