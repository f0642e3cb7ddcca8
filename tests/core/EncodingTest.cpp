/*
 * Checks conversion between UTF-8 and GB18030 in both directions. Undecodable bytes become a
 * replacement (U+FFFD in UTF-8, ? in GB18030) while neighbouring text survives. File bytes are
 * read as UTF-8 only after a byte order mark, and the validators for both encodings are tested.
 */
#include "core/Encoding.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(EncodingTest, RoundTripsChineseThroughGb18030) {
    const std::string utf8 = "足球进球彩票 [过滤插件] 0(12)";
    const std::string gb = Utf8ToGb(utf8);
    EXPECT_EQ(gb.substr(0, 4), "\xD7\xE3\xC7\xF2"); // 足球 in GB2312
    EXPECT_EQ(GbToUtf8(gb), utf8);
    EXPECT_EQ(Utf8ToGb("plain ascii"), "plain ascii");
}

TEST(EncodingTest, DamagedInputLosesOnlyTheBadBytes) {
    // A lone lead byte in GB18030, and an invalid byte in UTF-8.
    EXPECT_EQ(GbToUtf8("a\x81"), "a\xEF\xBF\xBD");
    EXPECT_EQ(GbToUtf8("\xD7\xE3\xFF"
                       "b"),
              "足\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8ToGb("x\xFFy足"), "x?y\xD7\xE3");
}

TEST(EncodingTest, ByteOrderMarkMeansUtf8) {
    // The mark is dropped, and bytes without it are taken as GB18030.
    EXPECT_EQ(FileBytesToUtf8("\xEF\xBB\xBF足"), "足");
    EXPECT_EQ(FileBytesToUtf8("\xD7\xE3"), "足");
}

TEST(EncodingTest, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8("足球 abc"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE8\xB6"));     // truncated
    EXPECT_EQ(Utf8CharLength("足", 0), 3u);
    // A truncated lead byte counts as length one, so a scan still moves forward.
    EXPECT_EQ(Utf8CharLength("\xE8", 0), 1u);
}

TEST(EncodingTest, Gb18030Validation) {
    EXPECT_TRUE(IsValidGb18030(Utf8ToGb("媒体命中分组分布过滤 abc")));
    EXPECT_TRUE(IsValidGb18030(Utf8ToGb("€😀"))); // four-byte forms
    for (const char* bad : {"\x80", "\xFF\x41", "\xD7", "\xD7\x20", "\x81\x30\x81", "\x81\x30\x20\x30"})
        EXPECT_FALSE(IsValidGb18030(bad)) << bad;
}

} // namespace
} // namespace qdg
