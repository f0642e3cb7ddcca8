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

} // namespace qdg::ui
