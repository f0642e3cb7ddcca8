/*
 * Tests TFilterFactory, the chain of filters that judges bets. It covers the total tolerance
 * across filters marked InTotal, and finding or creating filters by kind name. It also covers
 * looking up plug-in libraries in a settings section, saving a chain to a ".zcp" ini file and
 * loading it back, and moving long settings into ".mod" files. PrepareAll runs before JudgeBet,
 * and JudgeBet returns true for a bet the chain removes.
 */
#include "filters/FilterFactory.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "filters/CommFilter.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

// A filter that fails the bets whose first code is in its settings line.
class TFirstCodeFilter final : public TSupFilter {
public:
    explicit TFirstCodeFilter(std::string name) { Name = std::move(name); }
    // Reports one base failure when the bet's first code occurs in the first entry of Lines, and
    // none otherwise. The super count is always 0.
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        super = 0;
        base = Lines.front().find(static_cast<char>('0' + bet.Digits[0])) != std::string::npos;
    }
};

// With all three filters in the total and the range 1 to 2, a bet is kept only when the number of
// filters it fails lies in that range. For example, "10000000" fails only A ("123"), giving a
// count of 1, so it is kept. "30000000" fails A, B and C, giving 3, which is above 2, so it is
// removed.
TEST(FilterFactoryTest, TotalToleranceAcrossFilters) {
    TFilterFactory chain;
    for (const char* name : {"A", "B", "C"}) {
        auto f = std::make_unique<TFirstCodeFilter>(name);
        f->InTotal = true;
        chain.Add(std::move(f));
    }
    chain.Item(0)->Settings = "123";
    chain.Item(1)->Settings = "23";
    chain.Item(2)->Settings = "3";
    chain.SetTotal(true, 1, 2);
    ASSERT_TRUE(chain.PrepareAll());
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("00000000")));  // fails none: below the minimum
    EXPECT_FALSE(chain.JudgeBet(TCurBet::FromText("10000000"))); // fails one
    EXPECT_FALSE(chain.JudgeBet(TCurBet::FromText("20000000"))); // fails two
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("30000000")));  // fails all three

    // A filter outside the total removes a failing bet at once.
    chain.Item(2)->InTotal = false;
    // C now fails codes "1" and stands outside the total. "10000000" fails A, a count of 1 that
    // lies in the range, but C removes it anyway.
    chain.Item(2)->Settings = "1";
    ASSERT_TRUE(chain.PrepareAll());
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("10000000")));
}

// GetFilter trims spaces and matches names without regard to case ("some plugin" finds "Some
// Plugin"). An unknown name creates a plain filter with that name. Repeated lookups return the
// same filter, so the count stays 3.
TEST(FilterFactoryTest, GetFilterFindsOrCreatesByKindName) {
    TFilterFactory chain;
    TFilter* comm = chain.GetFilter(" 常用过滤 ");
    EXPECT_NE(dynamic_cast<TCommFilter*>(comm), nullptr);
    EXPECT_EQ(chain.GetFilter("常用过滤"), comm);
    TFilter* batch = chain.GetFilter("批量分组分布过滤");
    EXPECT_EQ(batch->Name, "批量分组分布过滤");
    batch->Settings = "E|0-1\r\nx";
    EXPECT_FALSE(batch->Prepare());
    TFilter* unknown = chain.GetFilter("Some Plugin");
    EXPECT_EQ(unknown->Name, "Some Plugin");
    EXPECT_EQ(chain.GetFilter("some plugin"), unknown);
    EXPECT_EQ(chain.Count(), 3);

    // PrepareAll calls the callback once for each filter that fails to prepare, and goes on while
    // the callback returns true. Here both the batch filter and the plug-in filter fail.
    std::vector<std::string> asked;
    auto ask = [&](const std::string& q) {
        asked.push_back(q);
        return true;
    };
    comm->Settings = "进0球个数:1~4;";
    EXPECT_TRUE(chain.PrepareAll(ask));
    // The question names the grammar's reason when the kind has one.
    EXPECT_EQ(asked, (std::vector<std::string>{"批量分组分布过滤 过滤条件设置错误，忽略并继续吗？\r\n\r\n"
                                               "对不起，过滤条件“x”格式错误：应写作“最小值-最大值|文件|文件”",
                                               "Some Plugin 过滤条件设置错误，忽略并继续吗？"}));
    // A callback that answers false makes PrepareAll fail.
    EXPECT_FALSE(chain.PrepareAll([](const std::string&) { return false; }));
}

// Entries of the "过滤插件" section hold fields joined by "&_&". PluginLibraryOf joins the third field
// to the program folder. An entry with only two fields, or no entry at all, gives an empty path.
TEST(FilterFactoryTest, PluginRegistryLookup) {
    TExtIniFile settings("");
    ASSERT_TRUE(
        settings.WriteString("过滤插件", "媒体对比分布过滤", "GroupSpread&_&作者&_&Com/Flt/groupspread.so&_&1.0"));
    ASSERT_TRUE(settings.WriteString("过滤插件", "Short", "a&_&b"));
    TFilterFactory chain(TFilterEnv{"/opt/qdg/", "/tmp/", &settings});
    EXPECT_EQ(chain.PluginLibraryOf("媒体对比分布过滤"),
              "/opt/qdg/Com/Flt/groupspread.so"); // relative to the program folder
    EXPECT_EQ(chain.PluginLibraryOf("Short"), "");
    EXPECT_EQ(chain.PluginLibraryOf("None"), "");
}

// The saved file holds each filter's settings with "\r\n" written as ";\x07". It holds "高级过滤"
// listing the InTotal filters, each followed by "|", and "总容错" as "Y|min-max" when the total is
// on.
TEST(FilterFactoryTest, SavedChainLoadsBackTheSame) {
    test::TTempDir dir;
    TFilterFactory chain;
    TFilter* comm = chain.GetFilter("常用过滤");
    comm->Settings = "进0球个数:1~4;断点数:4~7;";
    static_cast<TCommFilter*>(comm)->TotalItems = "断点数|";
    TFilter* sum = chain.GetFilter("号码和值过滤");
    sum->Settings = "E|0-1\r\nK|进球和值:YnYnYnYn:0~6\r\nD|进3球个数:YYYYYYYY:0~0";
    sum->InTotal = true;
    chain.GetFilter("断点过滤")->Settings = "断点数:YYYYYYYY:2~6";
    chain.SetTotal(true, 1, 3);
    const std::string path = dir.File("set.zcp");
    {
        TExtIniFile file(path);
        ASSERT_TRUE(chain.SaveToFile(file));
    }
    const std::string bytes = test::ReadBytes(path);
    EXPECT_NE(bytes.find(Utf8ToGb("号码和值过滤=E|0-1;\x07K|进球和值:YnYnYnYn:0~6;\x07"
                                  "D|")),
              std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToGb("高级过滤=号码和值过滤|\r\n")), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToGb("总容错=Y|1-3\r\n")), std::string::npos);

    TFilterFactory back;
    ASSERT_TRUE(back.LoadFromFile(path));
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Item(i)->Name, chain.Item(i)->Name);
        // Loading turns ";" into line breaks; the lines are the same.
        EXPECT_EQ(TFilter::SplitSettings(back.Item(i)->Settings), TFilter::SplitSettings(chain.Item(i)->Settings));
        EXPECT_EQ(back.Item(i)->InTotal, chain.Item(i)->InTotal) << i;
    }
    {
        TExtIniFile again(dir.File("again.zcp"));
        ASSERT_TRUE(back.SaveToFile(again));
    }
    // A chain loaded from the file and saved again writes exactly the bytes first saved.
    EXPECT_EQ(test::ReadBytes(dir.File("again.zcp")), bytes); // byte for byte
    EXPECT_EQ(static_cast<TCommFilter*>(back.Item(0))->TotalItems, "断点数|");
    EXPECT_TRUE(back.TotalOn);
    EXPECT_EQ(back.TotalMin, 1);
    EXPECT_EQ(back.TotalMax, 3);
    EXPECT_FALSE(back.LoadFromFile(dir.File("missing.zcp")));
    EXPECT_EQ(back.Count(), 3); // a missing file leaves the chain
}

// A lower-case "y" in "总容错" still turns the total on. "高级过滤=断点过滤|" marks the second filter as
// InTotal.
TEST(FilterFactoryTest, HandWrittenFilterSetLoads) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("hand.zcp"),
                     Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~4;\r\n断点过滤=断点数:YYYYYYYY:2~6\r\n"
                              "\r\n[容错]\r\n常用过滤=进0球个数|\r\n高级过滤=断点过滤|\r\n"
                              "总容错=y|0-2\r\n"));
    TFilterFactory chain;
    ASSERT_TRUE(chain.LoadFromFile(dir.File("hand.zcp")));
    ASSERT_EQ(chain.Count(), 2);
    EXPECT_TRUE(chain.Item(1)->InTotal);
    EXPECT_TRUE(chain.TotalOn);
    EXPECT_EQ(chain.TotalMax, 2);
    EXPECT_TRUE(chain.PrepareAll());
}

// StoreSettings keeps text of up to 2000 characters as it is. For 2001 characters it writes
// "~<name>.mod" in the program folder and returns that path, which ResolveSettings reads back. A
// missing ".mod" file resolves to an empty string.
TEST(FilterFactoryTest, LongSettingsLiveInModFilesOfTheProgramFolder) {
    test::TTempDir app, elsewhere;
    TFilterFactory chain(TFilterEnv{app.Path(), app.Path(), nullptr});
    const std::string longText = "E|0-1\r\n" + std::string(2001 - 7, 'x');
    ASSERT_EQ(longText.size(), 2001u);
    const std::string row = chain.StoreSettings(longText, "定位过滤");
    EXPECT_EQ(row, app.File("~定位过滤.mod"));
    EXPECT_EQ(chain.ResolveSettings(row), longText);
    const std::string shorter = longText.substr(0, 2000);
    EXPECT_EQ(chain.StoreSettings(shorter, "定位过滤"), shorter);
    EXPECT_EQ(chain.ResolveSettings(shorter), shorter);
    EXPECT_EQ(chain.ResolveSettings(app.File("~gone.mod")), "");

    // A ".mod" reference outside the program folder is refused.
    test::WriteBytes(elsewhere.File("~x.mod"), "secret");
    // Any ".mod" path outside the program folder, including one that climbs out with "../",
    // resolves to empty and sets the refused flag.
    bool refused = false;
    EXPECT_EQ(chain.ResolveSettings(elsewhere.File("~x.mod"), &refused), "");
    EXPECT_TRUE(refused);
    EXPECT_EQ(chain.ResolveSettings(app.Path() + "../" + "~x.mod", &refused), "");
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace qdg
