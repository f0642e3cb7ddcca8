#include "core/ProgramContext.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(ProgramContextTest, InstanceNameIsLengthPlusByteSum) {
    EXPECT_EQ(InstanceName("C:\\"), "Quadrigo.220"); // 3 + 67 + 58 + 92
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
    EXPECT_EQ(ctx.LastBBFile, "LastBB.tmp");
    EXPECT_EQ(ctx.UndoFile(3), "/d/~undo3.tmp");
}

} // namespace
} // namespace qdg
