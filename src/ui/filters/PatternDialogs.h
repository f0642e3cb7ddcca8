#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <array>

class QTableWidget;

namespace qdg::ui {

class TfraChipEigen;
class TfraCompound;
class TfraLotDsChip;
class TKeepDelete;

// "定位过滤": a pattern of "*" and codes per line, kept or removed.
class TfrmFltFree : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltFree(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    // "导入文件": a line per single bet of the file.
    void ImportBets(const std::string& fileName);
    // "开奖结果": a line per past draw result.
    void ImportDraws();

private:
    // The line of a pattern with the prefix the keep/delete buttons hold.
    std::string Line(const std::string& pattern) const;
    TfraLotDsChip* pattern_;
    TKeepDelete* keep_;
};

// "数字特征过滤": size or parity classes per position.
class TfrmFltCodeEigen : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltCodeEigen(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;

private:
    QComboBox* cbxFltType_;
    TfraChipEigen* pattern_;
    TKeepDelete* keep_;
};

// "交集滤除" and "交集保留": a list of bets.
class TfrmFltIntersection : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltIntersection(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    void ImportBets(const std::string& fileName);
    bool SaveBets(const std::string& fileName);

private:
    TfraCompound* chip_;
};

// Base of the draw-history dialog: the past draws in a grid.
class TfrmFltKjBase : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmFltKjBase(QWidget* parent, const std::string& kind, int helpTopic);
    QTableWidget* Draws() const { return grdKjResult_; }

protected:
    QVBoxLayout* OwnArea() const { return ownArea_; }

private:
    QTableWidget* grdKjResult_;
    QVBoxLayout* ownArea_;
};

// "开奖历史过滤": which numbers of differences from a past draw remove a bet.
class TfrmFltKjRecord : public TfrmFltKjBase {
    Q_OBJECT
public:
    TfrmFltKjRecord(QWidget* parent, const std::string& kind);
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    bool CanAccept() override;

private:
    std::array<QCheckBox*, 9> chkDis_{};
};

} // namespace qdg::ui
