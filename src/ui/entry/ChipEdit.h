#pragma once

#include "ui/core/FileBase.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qdg::ui {

class TfraLotCodeChip;

// Bet editor "投注复式编辑": a code grid in "投注结果(&C)" with "确定",
// "取消" and "帮助". Use: create (the grid shows the current issue's
// teams), optionally SetChipText/MarkCodes, exec(), and read GetChipText
// when Cancelled() is false.
class TfrmChipEditBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmChipEditBase(QWidget* parent = nullptr);

    virtual bool SetChipText(const std::string& text);
    std::string GetChipText() const;
    void MarkCodes(const std::string& text, bool flag);
    bool Cancelled() const { return cancelled_; }
    TfraLotCodeChip* Grid() const { return fraChip_; }
    // Help topic of "帮助".
    void SetHelpTopic(int topic) { helpTopic_ = topic; }

    QPushButton* OkButton() const { return btnOK_; }
    QPushButton* CancelButton() const { return btnCancel_; }

protected:
    // "确定": clears Cancelled and closes. Derived editors save their state first.
    virtual void Confirm();
    // Where derived editors add their controls (under the grid).
    QVBoxLayout* body_;

private:
    QGroupBox* group_;
    TfraLotCodeChip* fraChip_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnHelp_;
    int helpTopic_ = 0;
    bool cancelled_ = true;
};

// "投注结果编辑": the editor with the count of the chosen codes and bets.
class TfrmChipEdit : public TfrmChipEditBase {
    Q_OBJECT
public:
    explicit TfrmChipEdit(QWidget* parent = nullptr);
    bool SetChipText(const std::string& text) override;
    QLabel* InfoLabel() const { return lblInfo_; }

protected:
    QLabel* lblInfo_;
};

// "媒体投注编辑": a media tip, with the media name (the 200 media with the
// most tips offered) and "自动添加注数" (remembered in the settings).
class TfrmMtChipEdit : public TfrmChipEdit {
    Q_OBJECT
public:
    explicit TfrmMtChipEdit(QWidget* parent = nullptr);
    void ShowTeams(const std::string& issue);
    QComboBox* MediaNameBox() const { return cbxMTName_; }
    QCheckBox* AutoCountBox() const { return chkAutoCount_; }

protected:
    void Confirm() override;

private:
    QComboBox* cbxMTName_;
    QCheckBox* chkAutoCount_;
};

} // namespace qdg::ui
