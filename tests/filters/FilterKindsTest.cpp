#include "filters/FilterKinds.h"

#include "config/ExtIniFile.h"
#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "filters/FilterRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <set>

namespace qdg {
namespace {

TEST(FilterKindsTest, EveryKindResolvesByNameRowAndStatisticsId) {
    std::set<int> rows;
    for (const TFilterKind& kind : FilterKinds()) {
        const std::string name = kind.Name;
        EXPECT_EQ(FindKind(name), &kind);
        EXPECT_EQ(FindKind("  " + name + " "), &kind);
        // A kind's statistics id is its own: no indicator has it.
        if (kind.StatId >= 0) {
            EXPECT_TRUE(TLotFunc::IndexName(kind.StatId).empty()) << name;
        }
        EXPECT_EQ(CreateFilter(name)->Name, name);
        if (kind.Row >= 1) {
            EXPECT_TRUE(rows.insert(kind.Row).second) << "row " << kind.Row << " twice";
            EXPECT_EQ(KindOfRow(kind.Row), &kind);
        }
        // A built kind creates its own class, the others a plain filter.
        EXPECT_EQ(typeid(*CreateFilter(name)) == typeid(TFilter), kind.Create == nullptr) << name;
    }
    EXPECT_EQ(*rows.begin(), 1);
    EXPECT_EQ(*rows.rbegin(), kFilterRows);
    EXPECT_EQ(static_cast<int>(rows.size()), kFilterRows);
    EXPECT_EQ(FindKind("no such kind"), nullptr);
    EXPECT_EQ(KindOfRow(0), nullptr);
    EXPECT_STREQ(KindStatus(*FindKind("常用过滤")), "built");
    EXPECT_STREQ(KindStatus(*FindKind("批量分组分布过滤")), "built");
    EXPECT_STREQ(KindStatus(*FindKind("媒体对比分布过滤")), "plug-in");
}

TEST(FilterKindsTest, EveryBuiltKindHasAGrammarAHelpPageAndItsTableName) {
    for (const TFilterKind& kind : FilterKinds()) {
        EXPECT_NE(kind.HelpPage, nullptr) << kind.Name;
        if (!kind.Create) continue;
        EXPECT_NE(kind.Grammar, nullptr) << kind.Name << ": a built kind reads its lines through its grammar";
        // The factory names a filter after its row of the table.
        EXPECT_EQ(CreateFilter(KindKey(kind.Name))->Name, kind.Name);
    }
    // Statistics ids name one kind each.
    std::set<int> ids;
    for (const TFilterKind& kind : FilterKinds())
        if (kind.StatId >= 0) {
            EXPECT_TRUE(ids.insert(kind.StatId).second) << kind.Name;
        }
    EXPECT_EQ(FindKind("常用过滤")->StatId, 501);
    EXPECT_EQ(FindKind("批量分组分布过滤")->StatId, 803);
}

// A kind is named once: the table's rows point at the name constants (a
// literal there could be misspelt and go unnoticed), and every constant but
// the group-distribution file's has its row.
TEST(FilterKindsTest, TheTableNamesEveryKindThroughItsConstant) {
    const std::set<const char*> constants(std::begin(kind::kAll), std::end(kind::kAll));
    std::set<std::string> named;
    for (const TFilterKind& k : FilterKinds()) {
        EXPECT_TRUE(constants.count(k.Name)) << k.Name << " is a literal of its own";
        named.insert(k.Name);
    }
    for (const char* name : kind::kAll)
        EXPECT_EQ(named.count(name) == 1, name != std::string(kind::kFzfbFile)) << name;
}

// Every row of the window, built into a chain, saved in a project and
// loaded back, shows the same rows again.
TEST(FilterKindsTest, EveryRowSavesAndLoadsBack) {
    TFilterRows rows;
    rows.Common = "进0球个数:1~4;断点数:4~7;";
    rows.CommonTotalItems = "断点数|";
    rows.TotalOn = true;
    rows.TotalMin = 1;
    rows.TotalMax = 5;
    for (int r = 1; r <= kFilterRows; ++r)
        rows.Row(r) = {true,
                       "E|0-1;\x07"
                       "K|进球和值:YnYnYnYn:0~" +
                           std::to_string(r),
                       r % 2 == 0};

    TFilterFactory chain;
    ASSERT_TRUE(BuildChainFromRows(rows, chain));
    ASSERT_EQ(chain.Count(), kFilterRows + 1);
    EXPECT_EQ(chain.Item(0)->Name, "常用过滤");
    EXPECT_EQ(chain.Item(1)->Name, KindOfRow(1)->Name); // rows in order after the common filter

    test::TTempDir dir;
    {
        TExtIniFile file(dir.File("p.zcp"));
        ASSERT_TRUE(chain.SaveToFile(file));
    }
    TFilterFactory back;
    ASSERT_TRUE(back.LoadFromFile(dir.File("p.zcp")));
    const TFilterRows shown = RowsFromChain(back);
    EXPECT_EQ(TFilter::SplitSettings(shown.Common), TFilter::SplitSettings(rows.Common));
    EXPECT_EQ(shown.CommonTotalItems, rows.CommonTotalItems);
    EXPECT_EQ(std::tie(shown.TotalOn, shown.TotalMin, shown.TotalMax),
              std::tie(rows.TotalOn, rows.TotalMin, rows.TotalMax));
    for (int r = 1; r <= kFilterRows; ++r) {
        EXPECT_TRUE(shown.Row(r).Ticked) << r;
        EXPECT_EQ(shown.Row(r).Text, rows.Row(r).Text) << r;
        EXPECT_EQ(shown.Row(r).InTotal, rows.Row(r).InTotal) << r;
    }

    // With the total tolerance off no row counts in it.
    rows.TotalOn = false;
    ASSERT_TRUE(BuildChainFromRows(rows, chain));
    for (int i = 1; i < chain.Count(); ++i)
        EXPECT_FALSE(chain.Item(i)->InTotal);
    EXPECT_EQ(std::tie(chain.TotalOn, chain.TotalMin, chain.TotalMax), std::make_tuple(false, 0, 0));
}

// A row set up but not ticked keeps its settings through a save and a load
// (they used to vanish); it is never part of the chain that runs, and a reader
// that knows only the chain's sections reads the same chain.
TEST(FilterKindsTest, UntickedRowsKeepTheirSettings) {
    TFilterRows rows;
    rows.Row(3) = {true, "K|进球和值:YnYnYnYn:0~6", false};
    rows.Row(4) = {false, "K|进球和值:YYYYYYYY:2~9", false};
    rows.Plugins.push_back({"分组分布", "libgroupspread.so", {false, "D|x", false}});
    TFilterFactory chain;
    ASSERT_TRUE(BuildChainFromRows(rows, chain));
    ASSERT_EQ(chain.Count(), 1);
    test::TTempDir dir;
    {
        TExtIniFile file(dir.File("p.zcp"));
        ASSERT_TRUE(chain.SaveToFile(file));
    }
    TExtIniFile saved(dir.File("p.zcp"));
    EXPECT_EQ(saved.ReadString("未选过滤", KindOfRow(4)->Name, ""), "K|进球和值:YYYYYYYY:2~9");
    TFilterFactory back;
    ASSERT_TRUE(back.LoadFromFile(dir.File("p.zcp")));
    ASSERT_EQ(back.Count(), 1);
    const TFilterRows shown = RowsFromChain(back);
    EXPECT_TRUE(shown.Row(3).Ticked);
    EXPECT_FALSE(shown.Row(4).Ticked);
    EXPECT_EQ(shown.Row(4).Text, "K|进球和值:YYYYYYYY:2~9");
    ASSERT_EQ(shown.Plugins.size(), 1U);
    EXPECT_EQ(shown.Plugins[0].Name, "分组分布");
    EXPECT_FALSE(shown.Plugins[0].Row.Ticked);
    EXPECT_EQ(shown.Plugins[0].Row.Text, "D|x");
}

} // namespace
} // namespace qdg
