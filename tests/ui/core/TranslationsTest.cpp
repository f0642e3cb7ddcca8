// The program speaks Chinese under any system locale: Qt's own dialogs show
// sizes and dates through the default locale, which the test program sets
// up as qdg does (UiTestMain).
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

TEST(TranslationsTest, SizesAndDatesReadAsChinese) {
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    const std::string size = QLocale().formattedDataSize(117).toStdString();
    EXPECT_EQ(size.find("bytes"), std::string::npos) << size;
    const std::string month = QLocale().monthName(12).toStdString();
    EXPECT_EQ(month.find("Dec"), std::string::npos) << month;
}

} // namespace
} // namespace qdg::ui
