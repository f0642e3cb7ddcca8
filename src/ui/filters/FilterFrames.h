#pragma once

#include "filters/Grammar.h"
#include "stats/Assist.h"

#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace qdg::ui {

class TfraLotCodeChip;

// Pattern frame: a box per position with "*", "0".."3" ("*" any code), and
// one box that sets all eight.
class TfraLotDsChip : public QWidget {
    Q_OBJECT
public:
    explicit TfraLotDsChip(QWidget* parent = nullptr);
    // Eight characters, "*" or a code.
    std::string Pattern() const;
    // Characters beyond the text, and those that are not "*" or a code, show "*".
    void SetPattern(const std::string& pattern);

private:
    std::array<QComboBox*, 8> boxes_{};
};

// Digit-feature frame: a box per position with "任意", then the big/odd and
// the small/even class of the feature; written "*", "1", "0".
class TfraChipEigen : public QWidget {
    Q_OBJECT
public:
    explicit TfraChipEigen(QWidget* parent = nullptr);
    // 0 size ("大号(2,3)"/"小号(0,1)"), 1 parity ("奇号(1,3)"/"偶号(0,2)"); every box back to "任意".
    void SetFeature(int feature);
    std::string Pattern() const;
    void SetPattern(const std::string& pattern);

private:
    std::array<QComboBox*, 8> boxes_{};
};

// Code-set frame: a box per code 0..3 and the chosen codes in order ("#" for none).
class TfraOneChip : public QWidget {
    Q_OBJECT
public:
    explicit TfraOneChip(QWidget* parent = nullptr);
    std::string Codes() const;
    void SetCodes(const std::string& codes);

private:
    void Show();
    std::array<QCheckBox*, 4> boxes_{};
    QLabel* label_;
};

// The compound-bet grid of the bet entry with "号码全选" and "号码全清",
// showing the current issue's teams.
class TfraCompound : public QWidget {
    Q_OBJECT
public:
    explicit TfraCompound(QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text);
    // True when every position has a code.
    bool Complete() const;
    TfraLotCodeChip* Grid() const { return grid_; }

private:
    TfraLotCodeChip* grid_;
};

// "保留" / "滤除" and what they apply to: the "K|"/"D|" prefix of a line.
class TKeepDelete : public QWidget {
    Q_OBJECT
public:
    explicit TKeepDelete(QWidget* parent = nullptr, const QString& what = QStringLiteral("符合条件的注"));
    // "K|" or "D|" while shown, else empty.
    std::string Prefix() const;
    bool Deletes() const;
    void SetDeletes(bool deletes);
    // Takes a "K|"/"D|" prefix off `line` into the buttons (D or d deletes, as
    // the filters read it).
    void ShowPrefix(std::string& line);

private:
    QRadioButton* keep_;
    QRadioButton* delete_;
};

// Bound boxes around a caption ("≤命中场次≤"): lower and upper bound.
class TBoundRow : public QWidget {
    Q_OBJECT
public:
    TBoundRow(QWidget* parent, const QString& caption, int lowest = 0, int highest = 8);
    // Both boxes hold lowest..highest, the lower selecting `low`, the upper `high`.
    void Fill(int lowest, int highest, int low, int high);
    void Select(int low, int high);
    int Low() const;
    int High() const;
    // "low~high".
    std::string Range() const;
    // Shows an assistant's proposal when its ends are whole; a bound beyond
    // the items is added, not lost.
    void ShowProposal(const TStatRange& range);
    grammar::TBounds Value() const { return {Low(), High()}; }
    void ShowValue(const grammar::TBounds& bounds) { Select(bounds.Min, bounds.Max); }
    QComboBox* MinBox() const { return min_; }
    QComboBox* MaxBox() const { return max_; }
    QLabel* Caption() const { return caption_; }

private:
    QComboBox* min_;
    QComboBox* max_;
    QLabel* caption_;
};

// The bets of a result file (".txt", ".zsf", ".jsm") as compact texts; empty
// after telling the user when the file cannot be read.
std::vector<std::string> ReadBetFile(QWidget* owner, const std::string& fileName);
// Whether an import into a list that holds `count` entries clears it first:
// the setting "ClearFlt4Load" (1 clears, 2 appends) or else the question.
bool ClearBeforeImport(QWidget* owner, int count);
// The results of every drawn issue, oldest first (none without a database).
std::vector<std::string> PastDrawResults();
// The file question of the import buttons: a result file.
inline constexpr const char* kBetFileFilter =
    "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf|超级媒体文件(*.jsm)|*.jsm";

} // namespace qdg::ui
