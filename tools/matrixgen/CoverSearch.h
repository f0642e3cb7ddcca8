#pragma once

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace qdg::matrixgen {

// The mixed space of a compound bet's group choices: `ternary` positions with
// three groups (ordinals 1..ternary) then `binary` positions with two. A point
// is a vector of group numbers 0-based; its index is mixed radix, ordinal 1
// most significant.
class TMixedSpace {
public:
    TMixedSpace(int binary, int ternary);

    int Positions() const { return n_; }
    int Points() const { return points_; }
    int Radix(int position) const { return radix_[static_cast<std::size_t>(position)]; }
    int Coord(int point, int position) const {
        return coords_[static_cast<std::size_t>(point) * static_cast<std::size_t>(n_) +
                       static_cast<std::size_t>(position)];
    }
    int Distance(int a, int b) const;
    // The point with one coordinate replaced.
    int WithCoord(int point, int position, int value) const;
    // Every point within `radius` of each point, itself included.
    void BuildBalls(int radius);
    const int* Ball(int point) const { return balls_.data() + ballStart_[static_cast<std::size_t>(point)]; }
    int BallSize(int point) const {
        return ballStart_[static_cast<std::size_t>(point) + 1] - ballStart_[static_cast<std::size_t>(point)];
    }

    // The points at exactly distance `d` of each point (for finding the
    // codewords one step away from covering a point).
    void BuildSpheres(int d);
    const int* Sphere(int point) const { return spheres_.data() + static_cast<std::size_t>(point) * sphereSize_; }
    int SphereSize() const { return static_cast<int>(sphereSize_); }

    // A matrix row: group g + 1 of ordinal k in the 2-bit field at bit 2k.
    std::uint32_t ToRow(int point) const;
    // The point of a row; -1 when a field names a group that does not exist.
    int FromRow(std::uint32_t row) const;

private:
    int n_;
    int points_;
    std::vector<int> radix_;
    std::vector<int> weight_;
    std::vector<std::uint8_t> coords_;
    std::vector<int> ballStart_;
    std::vector<int> balls_;
    std::vector<int> spheres_;
    std::size_t sphereSize_ = 0;
};

// True when every point lies within `radius` of some codeword; `uncovered`
// (when given) receives the number of points that do not.
bool Covers(const TMixedSpace& space, const std::vector<int>& code, int radius, int* uncovered = nullptr);

struct TSearchOptions {
    double Seconds = 5;
    std::uint64_t Seed = 1;
    const std::atomic<bool>* Stop = nullptr;
    // Stop as soon as a code of this size is found (a known lower bound).
    int Target = 1;
    // When above 0 and below the greedy size: go straight to this size (a
    // known achievable size) and search there first.
    int StartSize = 0;
};

// ceil(points / ball volume): no covering code is smaller.
int SphereBound(const TMixedSpace& space, int radius);

// Searches a small code of the given covering radius: a greedy start, then
// remove a codeword and repair by tabu search over coverage counters, until
// the time is spent. Returns the smallest covering code found (points).
std::vector<int> SearchCovering(TMixedSpace& space, int radius, const TSearchOptions& options);

} // namespace qdg::matrixgen
