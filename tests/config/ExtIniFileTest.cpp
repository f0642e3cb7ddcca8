/*
 * Checks TExtIniFile against a fake file system whose files hold raw bytes and which counts or
 * fails writes, plus one real temporary file. Load stores UTF-8 text converted to GB, as other
 * tools write it. Each test then reads values, changes them and compares the saved bytes. Reads
 * cover section and key case rules, split and typed values, and where a section ends. Writes must
 * keep every untouched line, the file's line ends and its encoding, save after each change, report
 * a failed save and leave no temporary file behind.
 */
#include "config/ExtIniFile.h"

#include "core/Encoding.h"
#include "support/FakeFileSystem.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

using test::TFakeFileSystem;

// The path under which the fake file system holds the test file.
const std::string kFile = "/cfg/qdg.ini";

// A settings file as another tool writes it: GB18030, CRLF, a comment line.
TExtIniFile Load(TFakeFileSystem& fs, const std::string& utf8Text) {
    // The text is stored as GB bytes, so the reader must decode GB18030 to give the UTF-8 that the
    // tests compare.
    fs.Files[kFile] = Utf8ToGb(utf8Text);
    return TExtIniFile(kFile, fs);
}

TEST(ExtIniFileTest, ReadsWhatOtherToolsWrote) {
    TFakeFileSystem fs;
    TExtIniFile ini = Load(fs, "; comment\r\n[system]\r\nShowFltInfo=0\r\nshowchipinfo=0\r\nurl=a=b\r\n"
                               "\r\nLost=1\r\n[过滤插件]\r\n分组=Com/Flt/gs.so\r\n");
    EXPECT_EQ(ini.ReadString("SYSTEM", "ShowFltInfo", "x"), "0");  // section names ignore case
    EXPECT_EQ(ini.ReadString("SYSTEM", "ShowChipInfo", "x"), "x"); // keys do not
    EXPECT_EQ(ini.ReadString("SYSTEM", "url", ""), "a=b");         // only the first "=" separates
    EXPECT_EQ(ini.ReadString("SYSTEM", "Lost", "none"), "none");   // an empty line ends the section
    EXPECT_EQ(ini.ReadString("过滤插件", "分组", ""), "Com/Flt/gs.so");
    EXPECT_EQ(ini.ReadString("NOPE", "x", "d"), "d");
    std::vector<std::string> keys;
    ini.ReadSection("System", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"ShowFltInfo", "showchipinfo", "url"}));
}

// Values that are not integers, empty or missing fall back to the default, as does a missing key
// for ReadBool.
TEST(ExtIniFileTest, TypedReads) {
    TFakeFileSystem fs;
    TExtIniFile ini = Load(fs, "[S]\nn=42\nneg=-7\nbad=4x\nempty=\nb1=1 \nb0= 0\nbx=yes\n");
    EXPECT_EQ(ini.ReadInteger("S", "n", 5), 42);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 5), -7);
    EXPECT_EQ(ini.ReadInteger("S", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 5), 5);
    // "1 " with a trailing space counts as true. LastBoolText then holds "1" without the space.
    EXPECT_TRUE(ini.ReadBool("S", "b1", false));
    EXPECT_EQ(ini.LastBoolText(), "1");
    EXPECT_FALSE(ini.ReadBool("S", "b0", true));
    // "yes" is neither "1" nor "0", and with a default of true the read gives true.
    EXPECT_TRUE(ini.ReadBool("S", "bx", true));
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
}

TEST(ExtIniFileTest, WritesKeepEveryOtherLine) {
    TFakeFileSystem fs;
    // The blank line ends section A, so new keys for A go before it. B runs to the end of the
    // file, so its keys are appended.
    TExtIniFile ini = Load(fs, "; keep me\r\n[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    ASSERT_TRUE(ini.WriteString("A", "k", "2"));       // replaced in place
    ASSERT_TRUE(ini.WriteString("A", "new", "v"));     // inserted before the empty line
    ASSERT_TRUE(ini.WriteString("b", "y", "2"));       // header is the last section: appended
    ASSERT_TRUE(ini.WriteString("C", "z", "中文=值")); // new section at the end
    // WriteBool writes "1 " with a trailing space, as the expected file shows.
    ASSERT_TRUE(ini.WriteBool("A", "flag", true));
    EXPECT_EQ(GbToUtf8(fs.Files[kFile]), "; keep me\r\n[A]\r\nk=2\r\nnew=v\r\nflag=1 \r\n\r\n[B]\r\nx=1\r\ny=2\r\n"
                                         "[C]\r\nz=中文=值\r\n");
    EXPECT_TRUE(ini.ReadBool("A", "flag", false));
    // Five write calls, five saves.
    EXPECT_EQ(fs.Writes, 5); // saved after every write

    // The saved file loads back to the same lines and saves to the same bytes.
    TExtIniFile again(kFile, fs);
    EXPECT_EQ(again.Lines(), ini.Lines());
    EXPECT_EQ(again.Serialize(), fs.Files[kFile]);
}

TEST(ExtIniFileTest, WriteIntoEmptyOrHeaderOnlyFile) {
    TFakeFileSystem fs;
    // An empty file name keeps every change in memory only.
    TExtIniFile empty("", fs); // no name: never saved
    ASSERT_TRUE(empty.WriteInteger("S", "n", 3));
    EXPECT_EQ(empty.Lines(), (std::vector<std::string>{"[S]", "n=3"}));
    EXPECT_EQ(fs.Writes, 0);

    // A file with only a header and LF line ends gets its new key under that header, with an LF
    // line end.
    TExtIniFile headerOnly = Load(fs, "[S]\n");
    ASSERT_TRUE(headerOnly.WriteString("S", "k", "v"));
    EXPECT_EQ(fs.Files[kFile], "[S]\nk=v\n"); // keeps the file's LF line ends
}

TEST(ExtIniFileTest, EraseSectionRemovesUpToTheNextHeader) {
    TFakeFileSystem fs;
    TExtIniFile ini = Load(fs, "[A]\na=1\n\n; note\n[B]\nb=1\n");
    // The section name matches without case. The blank line and the comment before [B] go with it.
    ASSERT_TRUE(ini.EraseSection("a"));
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[B]", "b=1"}));
    // Erasing a missing section still reports success.
    ASSERT_TRUE(ini.EraseSection("missing"));
}

TEST(ExtIniFileTest, FailedSaveIsReportedAndLeavesTheFile) {
    TFakeFileSystem fs;
    TExtIniFile ini = Load(fs, "[A]\na=1\n");
    // With writes failing, WriteString returns a false status whose message carries the file
    // system's text, and the stored bytes stay as they were.
    fs.FailWrites = true;
    TStatus st = ini.WriteString("A", "a", "2");
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("disk full"), std::string::npos);
    EXPECT_EQ(fs.Files[kFile], "[A]\na=1\n");
}

TEST(ExtIniFileTest, Utf8FileWithByteOrderMarkStaysUtf8) {
    TFakeFileSystem fs;
    // A UTF-8 byte order mark keeps the file in UTF-8. The mark stays in front and new text is not
    // converted to GB.
    fs.Files[kFile] = "\xEF\xBB\xBF[A]\r\nk=足\r\n";
    TExtIniFile ini(kFile, fs);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "足");
    ASSERT_TRUE(ini.WriteString("A", "j", "球"));
    EXPECT_EQ(fs.Files[kFile], "\xEF\xBB\xBF[A]\r\nk=足\r\nj=球\r\n");
}

TEST(ExtIniFileTest, RealFileIsReplacedAtomically) {
    test::TTempDir dir;
    const std::string path = dir.File("qdg.ini");
    {
        // A file that does not exist yet loads with a good status. The first write creates it.
        TExtIniFile ini(path);
        EXPECT_TRUE(ini.LoadStatus());
        ASSERT_TRUE(ini.WriteString("SYSTEM", "ShowFltInfo", "0"));
    }
    EXPECT_EQ(test::ReadBytes(path), "[SYSTEM]\r\nShowFltInfo=0\r\n");
    // No path + ".new" file may be left behind after the save.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    TExtIniFile again(path);
    EXPECT_EQ(again.ReadInteger("SYSTEM", "ShowFltInfo", 1), 0);
}

} // namespace
} // namespace qdg
