/*
 * Checks stored filter models end to end. Two models are added and listed with their names and
 * day-count times, and one is found by a name padded with spaces. Text holding line breaks, a
 * quote and 3000 filler characters must read back unchanged, and then the model is deleted.
 */
#include "data/FltModels.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(FltModelsTest, AddFindReadDelete) {
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    TFltModels models(dm);
    const std::string text = "[过滤]\r\n常用过滤=进0球个数:1~4;\r\n" + std::string(3000, 'x') + "'quote'";
    ASSERT_TRUE(models.AddModel("稳健型", text));
    ASSERT_TRUE(models.AddModel("激进型", "y"));
    const TArrFltModel list = models.GetModelList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ModelName, "稳健型");
    EXPECT_GT(list[0].ModelTime, 40000);
    EXPECT_EQ(models.GetModelID(" 稳健型 "), list[0].RecID);
    EXPECT_TRUE(models.ModelExists("激进型"));
    EXPECT_FALSE(models.ModelExists("none"));
    EXPECT_EQ(models.GetModelText(list[0].RecID), text);
    EXPECT_TRUE(models.DeleteModel(list[0].RecID));
    // A second delete of the same ID fails, and the deleted model's text reads as empty.
    EXPECT_FALSE(models.DeleteModel(list[0].RecID));
    EXPECT_EQ(models.GetModelText(list[0].RecID), "");
}

} // namespace
} // namespace qdg
