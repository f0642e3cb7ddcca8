#include "project/Project.h"

#include "core/Encoding.h"
#include "filters/CommFilter.h"
#include "support/FakeFileSystem.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

TEST(ProjectTest, SavedProjectLoadsBackWhole) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    chip.Issue = "2026150";
    chip.ChipText = "01,1,2,3,0,0,0,0";
    chip.ChipMode = "普通胆拖";
    chip.ChipSet = "6-8";
    TFilterFactory chain;
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;";
    static_cast<TCommFilter*>(chain.Item(0))->TotalItems = "进0球个数|";
    TFilter* group = chain.GetFilter("分组场次过滤");
    group->Settings = "E|0-1\r\n进3球个数:YYYYnnnn:0~2";
    group->InTotal = true;
    chain.SetTotal(true, 0, 2);

    const std::string path = dir.File("p.zcp");
    test::WriteBytes(path, "[OLD]\r\nstale=1\r\n");
    ASSERT_TRUE(TProject::SaveProject(path, chip, chain));
    EXPECT_EQ(test::ReadBytes(path).find("OLD"), std::string::npos); // rewritten from scratch

    TChipStream stream2(TBlockFile::InMemory());
    TChip chip2(stream2, "");
    TFilterFactory chain2;
    ASSERT_TRUE(TProject::LoadProject(path, chip2, chain2));
    EXPECT_EQ(chip2.Issue, "2026150");
    EXPECT_EQ(chip2.ChipText, chip.ChipText);
    EXPECT_EQ(chip2.ChipMode, "普通胆拖");
    EXPECT_EQ(chip2.ChipSet, "6-8");
    ASSERT_EQ(chain2.Count(), 2);
    EXPECT_EQ(chain2.Item(1)->Settings, group->Settings);
    EXPECT_TRUE(chain2.Item(1)->InTotal);
    EXPECT_EQ(static_cast<TCommFilter*>(chain2.Item(0))->TotalItems, "进0球个数|");
    EXPECT_TRUE(chain2.TotalOn);
    EXPECT_EQ(chain2.TotalMax, 2);

    // Saving again gives the same bytes.
    ASSERT_TRUE(TProject::SaveProject(dir.File("p2.zcp"), chip2, chain2));
    EXPECT_EQ(test::ReadBytes(dir.File("p2.zcp")), test::ReadBytes(path));
}

// A filter model is a project's text in the database: it is the file's text,
// and its filters load back from it without a file.
TEST(ProjectTest, ModelTextIsTheFilesTextAndLoadsItsFilters) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    chip.ChipText = "01,1,2,3,0,0,0,0";
    TFilterFactory chain;
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;";
    chain.GetFilter("分组场次过滤")->Settings = "E|0-1\r\n进3球个数:YYYYnnnn:0~2";
    chain.SetTotal(true, 0, 2);
    std::string text;
    ASSERT_TRUE(TProject::ProjectText(chip, chain, text));
    ASSERT_TRUE(TProject::SaveProject(dir.File("m.zcp"), chip, chain));
    EXPECT_EQ(Utf8ToGb(text), test::ReadBytes(dir.File("m.zcp")));

    TFilterFactory back;
    ASSERT_TRUE(TProject::LoadFilterSetText(text, back));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(1)->Settings, chain.Item(1)->Settings);
    EXPECT_TRUE(back.TotalOn);
    EXPECT_EQ(back.TotalMax, 2);

    // A chain with no filter saves and loads back as none.
    TFilterFactory none;
    std::string emptyText;
    ASSERT_TRUE(TProject::ProjectText(chip, none, emptyText));
    TFilterFactory emptyBack;
    emptyBack.GetFilter("常用过滤");
    ASSERT_TRUE(TProject::LoadFilterSetText(emptyText, emptyBack));
    EXPECT_EQ(emptyBack.Count(), 0);
    EXPECT_FALSE(emptyBack.TotalOn);

    TFilterFactory untouched;
    const TStatus foreign = TProject::LoadFilterSetText("[投注]\r\n号码=0\r\n", untouched);
    EXPECT_FALSE(foreign);
    EXPECT_NE(foreign.Message().find("不是方案文件"), std::string::npos) << foreign.Message();
    EXPECT_EQ(untouched.Count(), 0);
}

TEST(ProjectTest, PartialFilesAndMissingFiles) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    TFilterFactory chain;
    chain.GetFilter("断点过滤")->Settings = "断点数:YYYYYYYY:2~6";
    ASSERT_TRUE(TProject::SaveFilterSet(dir.File("f.zcp"), chain));
    chip.ChipText = "0,1,2,3,0,1,2,3";
    // A filter set loaded as a project: the filters come back, the bet section is empty.
    ASSERT_TRUE(TProject::LoadProject(dir.File("f.zcp"), chip, chain));
    EXPECT_EQ(chip.ChipText, "");
    EXPECT_EQ(chain.Count(), 1);
    EXPECT_FALSE(TProject::LoadProject(dir.File("none.zcp"), chip, chain));
    EXPECT_FALSE(TProject::LoadChipSet(dir.File("none.zcp"), chip));

    // A hand-written GB18030 project with CR LF.
    test::WriteBytes(dir.File("hand.zcp"), Utf8ToGb("[投注]\r\n足彩期号=2025001\r\n投注复式=0,1,2,3,0,1,2,3\r\n"
                                                    "\r\n[过滤]\r\n常用过滤=进0球个数:1~4;\r\n"));
    ASSERT_TRUE(TProject::LoadProject(dir.File("hand.zcp"), chip, chain));
    EXPECT_EQ(chip.Issue, "2025001");
    EXPECT_EQ(chain.Count(), 1);
    EXPECT_EQ(chain.Item(0)->Name, "常用过滤");

    // The same with CR-only line ends used to load with no filters.
    test::WriteBytes(dir.File("cr.zcp"), Utf8ToGb("[投注]\r足彩期号=2025002\r投注复式=0,1,2,3,0,1,2,3\r"
                                                  "\r[过滤]\r常用过滤=进0球个数:1~4;\r断点过滤=断点数:YYYYYYYY:2~6\r"));
    ASSERT_TRUE(TProject::LoadProject(dir.File("cr.zcp"), chip, chain));
    EXPECT_EQ(chip.Issue, "2025002");
    EXPECT_EQ(chain.Count(), 2);

    // Files without a section of a project or filter set are refused and
    // change nothing (random bytes used to load as an empty project).
    std::string noise(2000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    test::WriteBytes(dir.File("noise.zcp"), noise);
    test::WriteBytes(dir.File("other.zcp"), "[SYSTEM]\r\nkey=value\r\n");
    for (const char* name : {"noise.zcp", "other.zcp"}) {
        EXPECT_FALSE(TProject::LoadProject(dir.File(name), chip, chain)) << name;
        EXPECT_FALSE(TProject::LoadFilterSet(dir.File(name), chain)) << name;
        EXPECT_FALSE(TProject::LoadChipSet(dir.File(name), chip)) << name;
        EXPECT_EQ(chip.Issue, "2025002");
        EXPECT_EQ(chain.Count(), 2);
    }
}

// Mutations of a saved project load to what their sections say or are
// refused; never a crash.
TEST(ProjectTest, DamagedProjectsLoadOrAreRefused) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    chip.ChipText = "0,1,2,3,0,1,2,3";
    TFilterFactory chain;
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;断点数:4~7;";
    chain.GetFilter("断点过滤")->Settings = "E|0-1\r\n断点数:YYYYYYYY:2~6";
    chain.SetTotal(true, 0, 2);
    ASSERT_TRUE(TProject::SaveProject(dir.File("p.zcp"), chip, chain));
    const std::string bytes = test::ReadBytes(dir.File("p.zcp"));
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        test::WriteBytes(dir.File("m.zcp"), test::Mutate(bytes, rng));
        TChip loaded(stream, "");
        TFilterFactory back;
        if (!TProject::LoadProject(dir.File("m.zcp"), loaded, back)) continue;
        (void)back.PrepareAll([](const std::string&) { return true; });
        for (int i = 0; i < back.Count(); ++i)
            ASSERT_NE(back.Item(i), nullptr) << round;
    }
}

// A compound of more than eight positions is refused, not cut to eight; a
// file far larger than any project is refused before it is read.
TEST(ProjectTest, OversizedCompoundsAndFilesAreRefused) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    for (const char* compound : {"0,1,2,3,0,1,2,3,0", "0(12)2(01)32(23)(02)1"}) {
        test::WriteBytes(dir.File("p.zcp"), Utf8ToGb(std::string("[投注]\r\n投注复式=") + compound + "\r\n"));
        TChip chip(stream, "");
        TFilterFactory chain;
        const TStatus st = TProject::LoadProject(dir.File("p.zcp"), chip, chain);
        EXPECT_FALSE(st) << compound;
        EXPECT_NE(st.Message().find("包含 9 场比赛结果"), std::string::npos) << st.Message();
        EXPECT_FALSE(TProject::LoadChipSet(dir.File("p.zcp"), chip)) << compound;
        EXPECT_TRUE(chip.ChipText.empty()) << "nothing changed";
    }
    test::WriteBytes(dir.File("p.zcp"), Utf8ToGb("[投注]\r\n投注复式=0,1,2,3,0,1,2,3\r\n"));
    TChip chip(stream, "");
    TFilterFactory chain;
    ASSERT_TRUE(TProject::LoadProject(dir.File("p.zcp"), chip, chain));
    EXPECT_EQ(chip.ChipText, "0,1,2,3,0,1,2,3");
    test::WriteBytes(dir.File("big.zcp"),
                     Utf8ToGb("[投注]\r\n投注复式=0,1,2,3,0,1,2,3\r\n;") + std::string(kMaxProjectBytes, 'x') + "\r\n");
    const TStatus big = TProject::LoadProject(dir.File("big.zcp"), chip, chain);
    EXPECT_FALSE(big);
    EXPECT_NE(big.Message().find("文件过大"), std::string::npos) << big.Message();
}

// A kind written twice, or a total tolerance that is on but no range, is a
// damaged file: refused, nothing changed (they used to load as the first
// line only, and as 0-0).
TEST(ProjectTest, DuplicateKindsAndBadTotalsAreRefused) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    const char* const damaged[] = {
        "[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n号码和值过滤=K|进球和值:YYYYYYYY:7~9\r\n",
        "[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n[容错]\r\n总容错=Y|-1-1\r\n",
        "[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n[容错]\r\n总容错=Y|0-1x\r\n",
        "[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n[容错]\r\n总容错=Y|one-two\r\n",
        "[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n[容错]\r\n总容错=Y|5-2\r\n"};
    for (const char* text : damaged) {
        test::WriteBytes(dir.File("d.zcp"), Utf8ToGb(text));
        TChip chip(stream, "");
        TFilterFactory chain;
        chain.GetFilter("断点过滤");
        EXPECT_FALSE(TProject::LoadProject(dir.File("d.zcp"), chip, chain)) << text;
        EXPECT_FALSE(TProject::LoadFilterSet(dir.File("d.zcp"), chain)) << text;
        ASSERT_EQ(chain.Count(), 1) << "nothing changed";
    }
    test::WriteBytes(dir.File("ok.zcp"), Utf8ToGb("[过滤]\r\n号码和值过滤=K|进球和值:YYYYYYYY:0~6\r\n[容错]\r\n"
                                                  "总容错=Y|0-2\r\n"));
    TFilterFactory chain;
    ASSERT_TRUE(TProject::LoadFilterSet(dir.File("ok.zcp"), chain));
    EXPECT_EQ(std::tie(chain.TotalOn, chain.TotalMin, chain.TotalMax), std::make_tuple(true, 0, 2));
}

// A project save on a full disk reports the error and leaves the old file.
TEST(ProjectTest, SaveOnAFullDiskLeavesTheOldFile) {
    test::TFakeFileSystem fs;
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    chip.ChipText = "0,1,2,3,0,1,2,3";
    TFilterFactory chain;
    chain.GetFilter("断点过滤")->Settings = "断点数:YYYYYYYY:2~6";
    ASSERT_TRUE(TProject::SaveProject("/p.zcp", chip, chain, fs));
    const std::string before = fs.Files["/p.zcp"];
    fs.FailWrites = true;
    chain.GetFilter("号码和值过滤")->Settings = "进球和值:YYYYYYYY:0~9";
    const TStatus st = TProject::SaveProject("/p.zcp", chip, chain, fs);
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("disk full"), std::string::npos);
    EXPECT_EQ(fs.Files["/p.zcp"], before);
    TFilterFactory back;
    ASSERT_TRUE(TProject::LoadFilterSet("/p.zcp", back, fs));
    EXPECT_EQ(back.Count(), 1);
}

} // namespace
} // namespace qdg
