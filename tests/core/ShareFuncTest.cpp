/*
 * Tests the byte-level string helpers, sorted-list lookup, URL encoding, the keyed scramble and
 * its inverse, help page paths, mask-based file deletion, whole-file read and write, and the
 * program and data folders taken from environment variables. Character positions are one-based,
 * with 0 for not found.
 */
#include "core/ShareFunc.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

using test::TTempDir;

TEST(ShareFuncTest, BytePositionsAreOneBased) {
    EXPECT_EQ(TShareFunc::PosCharFrom('a', "banana", 1), 2);
    EXPECT_EQ(TShareFunc::PosCharFrom('a', "banana", 3), 4);
    // A start past the end finds nothing.
    EXPECT_EQ(TShareFunc::PosCharFrom('a', "banana", 7), 0);
    EXPECT_EQ(TShareFunc::PosCharFrom('x', "banana", 1), 0);
    EXPECT_EQ(TShareFunc::LastPosChar('a', "banana"), 6);
    EXPECT_EQ(TShareFunc::LastPosChar('x', "banana"), 0);
    EXPECT_EQ(TShareFunc::CountChar('a', "banana"), 3);
    EXPECT_EQ(TShareFunc::ReplaceChar("a,b,c", ',', ';'), "a;b;c");
    EXPECT_EQ(TShareFunc::BitCount(0xF0F0), 8);
}

TEST(ShareFuncTest, FindSortedUsesByteOrder) {
    // The list is in plain byte order: upper-case ASCII, then lower-case, then the multibyte text
    // whose first byte is above 0x7F.
    std::vector<std::string> list = {"A", "B", "a", "b", "足"};
    EXPECT_TRUE(TShareFunc::FindSorted(list, "a"));
    EXPECT_TRUE(TShareFunc::FindSorted(list, "足"));
    EXPECT_FALSE(TShareFunc::FindSorted(list, "c"));
    EXPECT_FALSE(TShareFunc::FindSorted({}, "a"));
}

TEST(ShareFuncTest, UrlEncodeKeepsOnlyLettersAndDigits) {
    // A space becomes +, and every other byte that is not a letter or digit becomes %XX in
    // upper-case hex, so é appears as its two UTF-8 bytes.
    EXPECT_EQ(TShareFunc::UrlEncode("a b&c=1/é"), "a+b%26c%3D1%2F%C3%A9");
}

TEST(ShareFuncTest, ScrambleRoundTripsAndUnscrambleLeavesNonHexAlone) {
    const std::string key = "k3y-xyz";
    // Bytes 0x01..0xFE round-trip (0xFF never occurs in GB18030 text).
    for (const std::string& text : std::vector<std::string>{"member|secret", "", "足球", "\xFE~"}) {
        // Start bytes at the edges of 0 to 255 are tried. The output is the start byte as two hex
        // digits, followed by two hex digits per input byte.
        for (int start : {0, 1, 128, 254, 255}) {
            std::string s = TShareFunc::Scramble(text, key, static_cast<std::uint8_t>(start));
            EXPECT_EQ(s.size(), 2 + 2 * text.size());
            EXPECT_EQ(TShareFunc::Unscramble(s, key), text) << start;
        }
    }
    EXPECT_EQ(TShareFunc::Scramble("A", "", 0x10), "1051"); // (0x10 + 0x41) mod 255 = 0x51
    // Without a start-byte argument the result still unscrambles.
    EXPECT_EQ(TShareFunc::Unscramble(TShareFunc::Scramble("abc", key), key), "abc");
    // Input that is not an even-length run of hex digits comes back unchanged.
    for (const char* notHex : {"hello", "12345", "zz00", "12 4"})
        EXPECT_EQ(TShareFunc::Unscramble(notHex, key), notHex);
}

TEST(ShareFuncTest, HelpTopicsBelowOneHundredOpenTheContents) {
    // Topics below 100 go to page 101, and a base path with or without a trailing slash gives the
    // same form.
    EXPECT_EQ(TShareFunc::HelpTopicPage("/h", 7), "/h/101.htm");
    EXPECT_EQ(TShareFunc::HelpTopicPage("/h/", 215), "/h/215.htm");
}

TEST(ShareFuncTest, DeleteFilesMatchesOldStyleMasks) {
    TTempDir dir;
    for (const char* name : {"~a.tmp", "~noext", "keep.tmp", "~sub"})
        test::WriteBytes(dir.File(name), "x");
    std::filesystem::remove(dir.File("~sub"));
    // ~sub is replaced by a folder, so the mask meets a directory too.
    std::filesystem::create_directory(dir.File("~sub"));
    // In the mask ~*.*, the part after the dot also matches a missing extension, so ~noext goes as
    // well: 2 files removed.
    EXPECT_EQ(TShareFunc::DeleteFilesIn(dir.Path(), "~*.*"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.File("~a.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("~noext")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("keep.tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("~sub"))); // folders are left alone
}

TEST(ShareFuncTest, FileTextRoundTripsAndMissingFileIsEmpty) {
    TTempDir dir;
    // Seven bytes, including a NUL, a CR LF pair and two high bytes, check that the text is stored
    // byte for byte.
    const std::string bytes("a\0b\r\n\xD7\xE3", 7);
    ASSERT_TRUE(TShareFunc::SaveFileText(dir.File("f.txt"), bytes));
    EXPECT_EQ(TShareFunc::LoadFileText(dir.File("f.txt")), bytes);
    EXPECT_EQ(TShareFunc::LoadFileText(dir.File("missing.txt")), "");
    // Saving into a folder that does not exist fails rather than creating the folder.
    EXPECT_FALSE(TShareFunc::SaveFileText(dir.File("no/such/folder/f.txt"), "x"));
}

TEST(ShareFuncTest, FoldersFromTheEnvironment) {
    TTempDir dir;
    ::setenv("QDG_APP_DIR", dir.Path().c_str(), 1);
    // The app path is the folder from the environment joined with the relative name.
    EXPECT_EQ(TShareFunc::AppPath("Matrix/yxb.dll"), dir.Path() + "Matrix/yxb.dll");
    ::unsetenv("QDG_APP_DIR");
    EXPECT_EQ(TShareFunc::ProgramDir().back(), '/');

    ::setenv("QDG_DATA_DIR", "/tmp/qdg-x", 1);
    // A trailing slash is added to the data folder.
    EXPECT_EQ(TShareFunc::DataFolder(), "/tmp/qdg-x/");
    ::unsetenv("QDG_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // With QDG_DATA_DIR unset, the folder is built under XDG_DATA_HOME.
    EXPECT_EQ(TShareFunc::DataFolder(), "/tmp/xdg/qxnet/qdg/");
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace qdg
