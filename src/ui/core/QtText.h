#pragma once

// The one crossing between the program's UTF-8 std::string texts and QString.
#include <QString>
#include <string>
#include <string_view>

namespace qdg::ui {

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) {
    return text.toStdString();
}

// A bet position (1..8) as the windows name it: four matches, home and away
// ("第1场主队", "第1场客队", ... "第4场客队").
inline QString PositionName(int position) {
    return QStringLiteral("第%1场%2")
        .arg((position + 1) / 2)
        .arg(position % 2 ? QStringLiteral("主队") : QStringLiteral("客队"));
}

} // namespace qdg::ui
