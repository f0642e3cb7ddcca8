#include "CoverSearch.h"
#include "MatrixBuild.h"
#include "MatrixMethod.h"

#include "bets/MatrixFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg::matrixgen {
namespace {

TEST(MatrixgenTest, RowsFollowTheOrdinalsOfTheProgram) {
    TMixedSpace space(2, 1); // ordinal 1 ternary, ordinals 2 and 3 binary
    EXPECT_EQ(space.Points(), 12);
    for (int p = 0; p < space.Points(); ++p)
        EXPECT_EQ(space.FromRow(space.ToRow(p)), p);
    EXPECT_EQ(space.ToRow(0), 0b010101u);    // group 1 everywhere
    EXPECT_EQ(space.FromRow(0b011101u), -1); // ordinal 2 names group 3 of a binary position
    EXPECT_EQ(space.FromRow(0b000101u), -1); // group 0 does not exist
    EXPECT_EQ(ShapeOf(2 * 2 * 3).Binary, 2);
    EXPECT_EQ(ShapeOf(2 * 2 * 3).Ternary, 1);
}

TEST(MatrixgenTest, SearchReachesKnownOptima) {
    struct {
        int Binary, Ternary, Radius;
        int Size;
    } cases[] = {{0, 4, 1, 9}, {7, 0, 1, 16}, {1, 1, 1, 2}, {0, 3, 1, 5}, {3, 0, 1, 2}, {0, 5, 2, 8}};
    for (const auto& c : cases) {
        TMixedSpace space(c.Binary, c.Ternary);
        TSearchOptions opt;
        opt.Seconds = 10;
        opt.Target = c.Size; // stop there; the budget is only a cap
        std::vector<int> code = SearchCovering(space, c.Radius, opt);
        EXPECT_EQ(static_cast<int>(code.size()), c.Size) << c.Binary << " " << c.Ternary << " R" << c.Radius;
        EXPECT_TRUE(Covers(space, code, c.Radius));
    }
}

TEST(MatrixgenTest, MatrixMethodFindsCodesAnnealingMisses) {
    struct {
        int Ternary, Radius, Rows, Syndromes;
        int Size;
    } cases[] = {
        {4, 1, 2, 1, 9},   // the ternary Hamming code
        {5, 1, 2, 1, 27},  // columns repeat: only four fit in two rows
        {8, 1, 4, 6, 486}, // the record; annealing over the whole space stops near 558
    };
    for (const auto& c : cases) {
        TMixedSpace space(0, c.Ternary);
        TMatrixMethodOptions opt;
        opt.ParityRows = c.Rows;
        opt.Syndromes = c.Syndromes;
        opt.Seconds = 60; // a cap; these are found in seconds
        std::vector<int> code = SearchMatrixMethod(space, c.Radius, opt);
        EXPECT_EQ(static_cast<int>(code.size()), c.Size) << c.Ternary;
        EXPECT_TRUE(Covers(space, code, c.Radius)) << c.Ternary;
    }
    // Only spaces of ternary positions have the group structure it needs.
    EXPECT_TRUE(SearchMatrixMethod(TMixedSpace(1, 3), 1, TMatrixMethodOptions{}).empty());
}

TEST(MatrixgenTest, VerifierFindsAnUncoveredLibrary) {
    test::TTempDir dir;
    TMixedSpace space(1, 1);
    matrix::TLibrary good, bad;
    good[6] = {space.ToRow(0), space.ToRow(5)}; // groups (1,1) and (3,2): every point within one
    bad[6] = {space.ToRow(0)};
    for (int r = 1; r <= 3; ++r)
        test::WriteBytes(dir.File(LibraryFile(r)), matrix::Encode(r == 1 ? bad : good));
    std::string error;
    std::vector<TVerifyLine> lines = VerifyLibraries(dir.Path(), 2, error);
    ASSERT_TRUE(error.empty()) << error;
    bool sawBad = false;
    for (const TVerifyLine& l : lines) {
        if (l.Shape.Binary == 1 && l.Shape.Ternary == 1 && l.Radius == 1) {
            EXPECT_FALSE(l.Ok);
            EXPECT_EQ(l.Problem, "2 points uncovered");
            sawBad = true;
        }
        if (l.Shape.Binary == 2 && l.Shape.Ternary == 0) {
            EXPECT_EQ(l.Problem, "no matrix");
        }
    }
    EXPECT_TRUE(sawBad);
}

// The libraries that ship beside the program: every key of up to 8 positions
// is there and covers its whole space.
TEST(MatrixgenTest, ShippedLibrariesCoverEveryKeyOfEightPositions) {
    std::string error;
    std::vector<TVerifyLine> lines = VerifyLibraries(QDG_SHIPPED_MATRIX_DIR, 8, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(lines.size(), 3u * 44u);
    for (const TVerifyLine& l : lines)
        EXPECT_TRUE(l.Ok) << l.Shape.Binary << " " << l.Shape.Ternary << " R" << l.Radius << ": " << l.Problem;
}

} // namespace
} // namespace qdg::matrixgen
