/*
 * Checks the snapshot-based undo list: SaveSnapshot records the stream before each change, and
 * Undo and Redo move between saved states kept as files in the given directory. The depth bounds
 * how many states are kept. A stream's state is read back as the text of its last record.
 */
#include "bets/UnDoList.h"

#include "core/AChipFunc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

std::string State(TChipStream& s) {
    std::vector<std::string> lines;
    EXPECT_TRUE(s.GetTexts(lines, false));
    return lines.empty() ? "" : lines.back();
}

// With depth five, seven saves leave four steps back, from 8 down to 4. The last Undo still
// restores state 4 but reports false.
TEST(UnDoListTest, DepthFiveAfterSevenSavesRestoresFourStates) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TUnDoList undo(dir.Path());
    // State i is a stream whose last record is the bet with index i.
    auto setState = [&](int i) {
        EXPECT_TRUE(stream.Clear());
        EXPECT_TRUE(stream.AddChip(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i))));
    };
    auto name = [](int i) { return TAChipFunc::CodesToText(TAChipFunc::IndexToCodes(i)); };
    setState(1);
    for (int op = 2; op <= 8; ++op) {
        ASSERT_TRUE(undo.SaveSnapshot(stream));
        setState(op);
    }
    EXPECT_TRUE(undo.Undo(stream));
    EXPECT_EQ(State(stream), name(7));
    EXPECT_TRUE(undo.Undo(stream));
    EXPECT_EQ(State(stream), name(6));
    EXPECT_TRUE(undo.Undo(stream));
    EXPECT_EQ(State(stream), name(5));
    EXPECT_FALSE(undo.Undo(stream)); // the fourth step back is the last
    EXPECT_EQ(State(stream), name(4));

    EXPECT_TRUE(undo.Redo(stream));
    EXPECT_EQ(State(stream), name(5));
    EXPECT_TRUE(undo.Redo(stream));
    EXPECT_TRUE(undo.Redo(stream));
    EXPECT_FALSE(undo.Redo(stream)); // back at the state saved by the first undo
    EXPECT_EQ(State(stream), name(8));
    EXPECT_FALSE(undo.Redo(stream));
    EXPECT_EQ(State(stream), name(8));
}

TEST(UnDoListTest, DisabledListDoesNothing) {
    test::TTempDir dir;
    TChipStream stream(TBlockFile::InMemory());
    TUnDoList undo(dir.Path());
    undo.Enabled = false;
    EXPECT_FALSE(undo.SaveSnapshot(stream));
    EXPECT_FALSE(undo.Undo(stream));
    EXPECT_FALSE(undo.Redo(stream));
    // Slot files are numbered from 1 and wrap at the depth: with depth 3, slot 4 gives 4 mod 3 =
    // 1, so it maps to ~undo2.tmp.
    EXPECT_EQ(undo.SlotFile(0), dir.Path() + "~undo1.tmp");
    undo.SetDepth(3);
    EXPECT_EQ(undo.SlotFile(4), dir.Path() + "~undo2.tmp");
}

} // namespace
} // namespace qdg
