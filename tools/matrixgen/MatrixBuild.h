#pragma once

#include "bets/MatrixFile.h"

#include <map>
#include <string>
#include <vector>

namespace qdg::matrixgen {

// The library file of each covering radius: 7 of 8 hits, 6 of 8, 5 of 8.
std::string LibraryFile(int radius);

// A key's positions: binary (2 groups) and ternary (3 groups).
struct TKeyShape {
    int Binary = 0;
    int Ternary = 0;
};
TKeyShape ShapeOf(std::int32_t key);

// Known bounds per (binary, ternary, radius) from covering-bounds.csv.
struct TBound {
    int Lower = 0;
    int Upper = 0;
};
using TBounds = std::map<std::tuple<int, int, int>, TBound>;
bool LoadBounds(const std::string& csvPath, TBounds& bounds, std::string& error);

// Improves a library by direct sums: a code of radius r1 on some positions
// and one of radius r2 on the others make a code of radius r1 + r2 on all of
// them, of the product size (radius 0: the whole space; radius >= positions:
// one word). Keys are visited by increasing size so gains carry over. Every
// replacement is checked for coverage. `libraries[r - 1]` holds radius r.
// Returns the number of keys improved.
int ImproveByDirectSums(std::vector<matrix::TLibrary>& libraries, int maxPositions);

// One line of the verifier per key: the shape, radius, rows, bounds and the verdict.
struct TVerifyLine {
    TKeyShape Shape;
    int Radius = 0;
    int Rows = 0;
    bool Ok = true;
    std::string Problem; // empty when ok
};

// Reads the three libraries of `dir` through the program's matrix reader and
// checks every built key exhaustively (up to `maxPositions` positions).
std::vector<TVerifyLine> VerifyLibraries(const std::string& dir, int maxPositions, std::string& error);

} // namespace qdg::matrixgen
