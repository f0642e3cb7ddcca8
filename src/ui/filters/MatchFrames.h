#pragma once

#include "filters/MatchGrammar.h"

#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qdg::ui {

// The sixteen scores in three columns ("主胜", "平", "主负"), "全选" and "清除".
class TfraScoreChecks : public QWidget {
    Q_OBJECT
public:
    explicit TfraScoreChecks(QWidget* parent = nullptr);
    static const std::array<const char*, 16>& Labels();
    // The checked labels ("1-0"), in box order.
    std::vector<std::string> Checked() const;
    // Checks exactly the labels given (with or without "-").
    void SetChecked(const std::vector<std::string>& labels);
    QCheckBox* Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

signals:
    void Clicked();

private:
    std::array<QCheckBox*, 16> boxes_{};
};

// A check group of counts or values ("0".."4", "-12".."+12"): the checked
// items joined by "," and back; items outside an enabled range are cleared
// and disabled.
class TCheckGroup : public QWidget {
    Q_OBJECT
public:
    TCheckGroup(QWidget* parent, const QString& name, const QString& caption, const std::vector<std::string>& items,
                int columns);
    std::vector<std::string> Checked() const;
    void SetChecked(const std::vector<std::string>& items);
    // Enables items first..last (indices), clearing the others.
    void EnableRange(int first, int last);
    QCheckBox* Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    int Count() const { return static_cast<int>(boxes_.size()); }

private:
    std::vector<QCheckBox*> boxes_;
};

// The outcome grid: four matches by "3", "1", "0", a label toggled by a
// click; "全" per column, "全选" and "清除". Written as an outcome compound
// ("3(10)#*" style: "#" none, the chosen outcomes in the order 3, 1, 0).
class TfraLot310Chip : public QWidget {
    Q_OBJECT
public:
    explicit TfraLot310Chip(QWidget* parent = nullptr);
    T310HitLine Outcomes() const;
    void SetOutcomes(const T310HitLine& value);
    std::string Compound() const;
    // A compound that does not parse changes nothing.
    void SetCompound(const std::string& text);
    bool Chosen(int match, int column) const;
    void Toggle(int match, int column);
    // Column "全": all chosen when the first is not, else none.
    void ToggleColumn(int column);
    void SetAll(bool chosen);
    QPushButton* Cell(int match, int column) const {
        return cells_[static_cast<std::size_t>(match)][static_cast<std::size_t>(column)];
    }

private:
    std::array<std::array<QPushButton*, 3>, 4> cells_{};
};

} // namespace qdg::ui
