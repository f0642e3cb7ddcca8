#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <array>

class QListWidget;

namespace qdg::ui {

class TBoundRow;
class TCheckGroup;
class TfraLotDsChip;
class TKeepDelete;

// "命中组合过滤": a set of tips and the hit counts some tip must reach.
class TfrmFltHitComb : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmFltHitComb(QWidget* parent, const std::string& kind);
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    bool CanAccept() override;
    void AddTip(const std::string& tip);
    void ImportTips(const std::string& fileName);
    bool ExportTips(const std::string& fileName);
    std::vector<std::string> Tips() const;

private:
    QListWidget* lstMT_;
    QLabel* lblMTInfo_;
    TCheckGroup* counts_;
};

// "特征串过滤": occurrences of a two- or three-digit string in the bet.
class TfrmFltCharacter : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltCharacter(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;
    // "全部2码" / "全部3码": a line for every pattern of that length.
    void AddAllOfLength(int length);

private:
    QComboBox* cbxCharacter_;
    TBoundRow* bounds_;
    TKeepDelete* keep_;
};

// "单注组合特征过滤": the parity of the code sum and the relations between code counts.
class TfrmFltChipComb : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmFltChipComb(QWidget* parent, const std::string& kind);
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;

private:
    struct TRow {
        const char* Key;
        QCheckBox* Check;
        QComboBox* Choice;
    };
    std::vector<TRow> rows_;
};

// "历史指标排除过滤": an indicator that must not repeat its value of a past draw.
class TfrmFltHisItem : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltHisItem(QWidget* parent, const std::string& kind);
    // "历史走势": the chosen indicator over past draws.
    std::string AssistantParams() const override;
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    // "全部 =>": every indicator for the chosen draw, those not listed yet.
    void AddAllItems();

private:
    // The line of an indicator against the chosen past draw.
    std::string Line(const std::string& item) const;
    void IssueChosen();
    QComboBox* cbxHisIssue_;
    TfraLotDsChip* draw_;
    QComboBox* cbxFzType_;
};

} // namespace qdg::ui
