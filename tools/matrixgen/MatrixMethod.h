#pragma once

#include "CoverSearch.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace qdg::matrixgen {

// Codes of the matrix method over a space of ternary positions only: with a
// k x n matrix H over GF(3) and a set S of syndromes, the code
// { x : Hx in S } has |S| * 3^(n-k) words and covering radius R exactly when
// every syndrome is within R column multiples of S. Searching a small S for
// a random H is a tiny covering problem (3^k points) solved by depth-first
// search, which finds codes annealing over the whole space misses (ternary
// 8 positions at radius 1: 486 words).
struct TMatrixMethodOptions {
    int ParityRows = 4; // k
    int Syndromes = 6;  // |S|
    double Seconds = 5; // over all matrices tried
    std::uint64_t Seed = 1;
    const std::atomic<bool>* Stop = nullptr;
};

// The code found (points of `space`), or empty when none was found in time
// or the space has binary positions.
std::vector<int> SearchMatrixMethod(const TMixedSpace& space, int radius, const TMatrixMethodOptions& options);

// Tries every number of parity rows for a code smaller than `bestSize`,
// smallest codes first, sharing `seconds` between them. Empty when none.
std::vector<int> ImproveByMatrixMethod(const TMixedSpace& space, int radius, int bestSize, double seconds,
                                       std::uint64_t seed, const std::atomic<bool>* stop = nullptr);

} // namespace qdg::matrixgen
