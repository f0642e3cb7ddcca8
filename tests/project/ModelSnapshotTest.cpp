// Filter models: a snapshot stored in the database loads back the same chain,
// and the detail window's rows read from it.
#include "project/ModelSnapshot.h"

#include "bets/Chip.h"
#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "data/FltModels.h"
#include "filters/CommFilter.h"
#include "project/Project.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(ModelSnapshotTest, AModelLoadsBackTheSameChainNeverTheBets) {
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    TFilterFactory chain;
    // Two conditions in the common filter, giving "共选择了2个条件" in its detail row.
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;断点数:4~7;";
    // One item counted toward the total, which the detail row shows as "1".
    static_cast<TCommFilter*>(chain.GetFilter("常用过滤"))->TotalItems = "断点数|";
    chain.GetFilter("号码和值过滤")->Settings = "K|进球和值:YnYnYnYn:0~6";
    chain.GetFilter("号码和值过滤")->InTotal = true;
    // On with range 1-3, shown in the detail row as "Y|1-3".
    chain.SetTotal(true, 1, 3);
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    chip.ChipText = "310,32,0,31,01,12,3,03";
    // Saved to a file only to get the project's text, which becomes the model.
    ASSERT_TRUE(TProject::SaveProject(dir.File("m.tmp"), chip, chain));
    const std::string text = GbToUtf8(test::ReadBytes(dir.File("m.tmp")));
    // A name with a quote is stored as it is: values are bound, never pasted.
    TFltModels models(dm);
    ASSERT_TRUE(models.AddModel("周末'模型", text));
    // The lookup trims the surrounding spaces and still finds the stored name.
    EXPECT_TRUE(models.ModelExists("  周末'模型 "));
    const std::int32_t id = models.GetModelID("周末'模型");
    ASSERT_GT(id, 0);

    // Written back as a GB file so LoadFilterSet reads the model text as it would a project.
    test::WriteBytes(dir.File("back.tmp"), Utf8ToGb(models.GetModelText(id)));
    TFilterFactory loaded;
    ASSERT_TRUE(TProject::LoadFilterSet(dir.File("back.tmp"), loaded));
    TExtIniFile a(""), b("");
    ASSERT_TRUE(chain.SaveToFile(a));
    ASSERT_TRUE(loaded.SaveToFile(b));
    // Both chains serialized through the same INI writer, so any difference in filters or totals
    // shows.
    EXPECT_EQ(a.Serialize(), b.Serialize());

    const std::vector<TModelDetailRow> rows = ModelDetailRows(text);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].Name, "常用过滤");
    EXPECT_EQ(rows[0].Settings, "共选择了2个条件");
    EXPECT_EQ(rows[0].Total, "1") << "one item of the common filter counts";
    EXPECT_EQ(rows[0].Tolerance, "Y|1-3");
    EXPECT_EQ(rows[1].Settings, "共选择了1个条件");
    EXPECT_EQ(rows[1].Total, "是");
    EXPECT_TRUE(models.DeleteModel(id));
    EXPECT_FALSE(models.ModelExists("周末'模型"));
}

TEST(ModelSnapshotTest, ASnapshotWithoutItsToleranceSection) {
    // Two D| conditions each ended by a \x07, an empty breakpoint filter and no [容错] section, so
    // no tolerance is shown.
    const std::vector<TModelDetailRow> rows =
        ModelDetailRows("[投注]\r\n投注复式=0\r\n[过滤]\r\n定位过滤=D|0*******;\x07D|1*******;\x07\r\n断点过滤=\r\n");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].Tolerance, "");
    EXPECT_EQ(rows[0].Settings, "共选择了2个条件");
    // Not in the total, shown as "否".
    EXPECT_EQ(rows[0].Total, "否");
    EXPECT_EQ(rows[1].Settings, "共选择了0个条件");
}

} // namespace
} // namespace qdg
