/*
 * Tests the program context: removal of a run's scratch files from the data and program folders,
 * the instance name built from a path's length and byte sum, choosing a data URL from a
 * semicolon-separated list, and the placement of working files under the data folder.
 */
#include "core/ProgramContext.h"

#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace qdg {
namespace {

// A normal exit leaves none of the run's scratch files, and only those go.
TEST(ProgramContextTest, ScratchFilesGoAtExit) {
    // Two temporary folders serve as the data and program directories. Every name starting with ~
    // is scratch, and the rest must stay.
    test::TTempDir data, app;
    TProgramContext ctx;
    ctx.DataDir = data.Path();
    ctx.AppDir = app.Path();
    for (const char* name :
         {"~undo1.tmp", "~undo12.tmp", "~FltTZ.tmp", "~ShrinkOrig.tmp", "~CurTZ.tmp", "~FltCheck.htm", "~temp1.htm",
          "~temp2.htm", "LastProj.tmp", "LastResult.zsf", "qdg.ini", "report.htm"})
        test::WriteBytes(data.File(name), "x");
    for (const char* name : {"~Result.txt", "~a.mod", "qdg"})
        test::WriteBytes(app.File(name), "x");
    // Eight files come from the data folder and two from the program folder.
    EXPECT_EQ(ctx.RemoveScratchFiles(), 10);
    std::vector<std::string> left;
    for (const test::TTempDir* dir : {&data, &app})
        for (const auto& entry : std::filesystem::directory_iterator(dir->Path()))
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"LastProj.tmp", "LastResult.zsf", "qdg", "qdg.ini", "report.htm"}));
}

TEST(ProgramContextTest, InstanceNameIsLengthPlusByteSum) {
    EXPECT_EQ(InstanceName("C:\\"), "Quadrigo.220"); // 3 + 67 + 58 + 92
    // One byte of value 47, plus the length 1.
    EXPECT_EQ(InstanceName("/"), "Quadrigo.48");
    EXPECT_NE(InstanceName("/opt/qdg/"), InstanceName("/opt/qdh/"));
}

TEST(ProgramContextTest, DataUrlSelection) {
    const std::string def = "https://default.example/";
    struct {
        const char* Value;
        int Index;
        const char* Url;
    } cases[] = {
        {"", 0, "https://default.example/"},
        {"http:/", 0, "https://default.example/"}, // shorter than 8 characters
        {"http://a.example;http://b.example/", 1, "http://b.example/"},
        {"http://a.example;http://b.example/", 0, "http://a.example/"},
        {"http://a.example;http://b.example/", 5, "http://a.example/"},
        {"http://a.example;http://b.example/", -1, "http://a.example/"},
        {"http://a.example;;http://c.example", 2, "http://c.example/"},
        {"http://a.example;;http://c.example", 1, "http://a.example/"}, // empty entry: the first
    };
    // An empty or too-short value falls back to the default. An index that is out of range,
    // negative, or names an empty entry falls back to the first entry. Empty entries still hold
    // their place, so index 2 after ;; is the third URL. A trailing slash is added to the chosen
    // URL.
    for (const auto& c : cases)
        EXPECT_EQ(SelectDataUrl(SplitDataUrls(c.Value, def), c.Index), c.Url) << c.Value << " " << c.Index;
}

TEST(ProgramContextTest, WorkingFilesGoToDataDirExceptTheBatchOfBatches) {
    TProgramContext ctx;
    ctx.DataDir = "/d/";
    ctx.ResolveWorkingFiles();
    EXPECT_EQ(ctx.CurBetFile, "/d/~CurTZ.tmp");
    EXPECT_EQ(ctx.TempBetFile2, "/d/~TempTZ2.tmp");
    EXPECT_EQ(ctx.LastProjFile, "/d/LastProj.tmp");
    EXPECT_EQ(ctx.CompSetFile, "/d/ZCCompSet.mtm");
    // Only the batch-of-batches file keeps a bare name not joined to the data folder.
    EXPECT_EQ(ctx.LastBBFile, "LastBB.tmp");
    // Undo files are numbered by the argument.
    EXPECT_EQ(ctx.UndoFile(3), "/d/~undo3.tmp");
}

} // namespace
} // namespace qdg
