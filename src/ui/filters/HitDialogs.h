#pragma once

#include "ui/filters/FilterDialogBase.h"

class QDoubleSpinBox;
class QLineEdit;

namespace qdg::ui {

class TBoundRow;
class TfraCompound;
class TfraLotDsChip;
class TfraOneChip;
class TKeepDelete;

// "号码个数过滤": how many positions carry one of the chosen codes.
class TfrmFltCodeCount : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltCodeCount(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;

private:
    TfraOneChip* codes_;
    TBoundRow* bounds_;
};

// The dialogs whose line is a compound selection and a range of hits:
// "冷门过滤" and, with keep/delete, imports and the accuracy ranges, "命中场次过滤".
class TfrmFltSelection : public TfrmSupFltBase {
    Q_OBJECT
public:
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    // The selection: the assistant counts each past draw's hits on it.
    std::string AssistantParams() const override;

protected:
    TfrmFltSelection(QWidget* parent, const std::string& kind, int helpTopic, const QString& bounds, int low, int high,
                     bool keepDelete);
    // The line of a selection with the prefix and bounds the controls hold.
    std::string Line(const std::string& selection) const;
    TfraCompound* chip_;
    TBoundRow* bounds_;
    TKeepDelete* keep_ = nullptr;
};

class TfrmFltCool : public TfrmFltSelection {
    Q_OBJECT
public:
    TfrmFltCool(QWidget* parent, const std::string& kind);
};

class TfrmFltShotNum : public TfrmFltSelection {
    Q_OBJECT
public:
    TfrmFltShotNum(QWidget* parent, const std::string& kind);
    void ImportBets(const std::string& fileName);
    void ImportDraws();
    // "批量设置": the ranges of every line from the result the user believes in.
    void SetAccuracyRanges();
};

// "平均命中过滤": compound tips and the range of the average hits.
class TfrmFltShotAvg : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltShotAvg(QWidget* parent, const std::string& kind);
    // The statistic is the stored tips' average hits, whatever the conditions.
    std::string AssistantParams() const override { return "媒体平均命中"; }
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    bool CanAccept() override;
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    void ImportBets(const std::string& fileName);

private:
    // The range as the filter reads it; empty when a bound is not a number.
    std::string Range() const;
    TfraCompound* chip_;
    QLineEdit* edtMinVal_;
    QLineEdit* edtMaxVal_;
};

// "号码遗传过滤": the hits on a past draw, as it is or widened to parity or size.
class TfrmFltCodeInherit : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltCodeInherit(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;

private:
    void IssueChosen();
    QComboBox* cbxFzType_;
    QComboBox* cbxHisIssue_;
    TfraLotDsChip* pattern_;
    TBoundRow* bounds_;
};

// "正确度批量命中范围设置": the result the user believes in and the margins below
// and above the expected hits of each tip.
class TfrmUserShotSet : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmUserShotSet(QWidget* parent = nullptr);
    // The believed result and the margins (times 10000) when confirmed.
    bool Ask(std::string& believed, std::int64_t& below, std::int64_t& above);
    TfraCompound* Chip() const { return chip_; }
    QLineEdit* MinEdit() const { return edtMinVal_; }
    QLineEdit* MaxEdit() const { return edtMaxVal_; }
    // "确 定": the margins checked (0 to 8) and remembered.
    bool Confirm();

private:
    TfraCompound* chip_;
    QLineEdit* edtMinVal_;
    QLineEdit* edtMaxVal_;
    std::int64_t below_ = 0, above_ = 0;
};

} // namespace qdg::ui
