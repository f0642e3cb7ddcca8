// qdg-matrixgen: builds and verifies the covering-matrix libraries that the
// covering modes and the free shrink read from Matrix/.
#include "CoverSearch.h"
#include "MatrixBuild.h"
#include "MatrixMethod.h"

#include "bets/MatrixFile.h"
#include "core/FileSystem.h"

#include "MatrixgenCli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

using namespace qdg;
using namespace qdg::matrixgen;

namespace {

// Annealing over the whole space, then (ternary spaces only) the matrix
// method with the same budget, keeping the smaller code.
std::vector<int> SearchKey(TMixedSpace& space, int radius, const TSearchOptions& opt) {
    // Annealing always runs first; its result is the size the matrix method must beat.
    std::vector<int> code = SearchCovering(space, radius, opt);
    // The matrix method is tried only while the annealed code is still larger than the target, and
    // it is given the current size as the bar to get under.
    if (static_cast<int>(code.size()) > opt.Target) {
        std::vector<int> better =
            ImproveByMatrixMethod(space, radius, static_cast<int>(code.size()), opt.Seconds, opt.Seed, opt.Stop);
        // An empty result means the matrix method found nothing smaller, so the annealed code is
        // kept.
        if (!better.empty()) code = std::move(better);
    }
    return code;
}

// Prints the code size, then one line per codeword with one digit per position, and exits 0 when
// the printed code covers the space at the radius, 2 otherwise.
int Search(int binary, int ternary, int radius, double seconds, std::uint64_t seed, int start) {
    TMixedSpace space(binary, ternary);
    TSearchOptions opt;
    opt.Seconds = seconds;
    opt.Seed = seed;
    // The sphere bound is the target here; no stored lower bound is consulted in this mode.
    opt.Target = SphereBound(space, radius);
    opt.StartSize = start;
    std::vector<int> code = SearchKey(space, radius, opt);
    std::cout << code.size() << "\n";
    for (int p : code) {
        for (int k = 0; k < space.Positions(); ++k)
            std::cout << space.Coord(p, k);
        std::cout << "\n";
    }
    return Covers(space, code, radius) ? 0 : 2;
}

// The rows of every key of the three libraries in `dir`, for a build that
// only keeps what it improves.
bool LoadLibraries(const std::string& dir, std::vector<matrix::TLibrary>& libraries) {
    // One library file per radius 1 to 3; any file that cannot be read fails the whole load.
    for (int radius = 1; radius <= 3; ++radius) {
        std::string bytes;
        if (!TFileSystem::Real().ReadAll(dir + "/" + LibraryFile(radius), bytes)) return false;
        for (std::int32_t key : matrix::DirectoryKeys()) {
            std::vector<std::uint32_t> rows;
            // Keys missing from a file leave their slot absent, so the build treats them as empty
            // and takes whatever it finds.
            if (matrix::FindRows(bytes, key, rows)) libraries[static_cast<std::size_t>(radius - 1)][key] = rows;
        }
    }
    return true;
}

// Returns 1 on unreadable bounds or source libraries and 2 when writing a library fails; otherwise
// every selected key is searched, merged with the loaded rows, shortened by direct sums and
// written out.
int Build(const std::string& outDir, double secondsPerKey, int maxPositions, const std::string& boundsPath,
          const std::string& fromDir, const std::vector<std::string>& only, std::uint64_t seedOffset) {
    TBounds bounds;
    std::string error;
    if (!boundsPath.empty() && !LoadBounds(boundsPath, bounds, error)) {
        std::cerr << "qdg-matrixgen: " << error << "\n";
        return 1;
    }
    struct TJob {
        int Radius;
        std::int32_t Key;
    };
    std::vector<TJob> jobs;
    for (int radius = 1; radius <= 3; ++radius)
        for (std::int32_t key : matrix::DirectoryKeys()) {
            TKeyShape s = ShapeOf(key);
            // Keys with more positions than maxPositions are never searched, though loaded rows
            // for them are still written back.
            if (s.Binary + s.Ternary > maxPositions) continue;
            // The filter name is binary:ternary:radius and must match an entry exactly, e.g. 2
            // binary and 3 ternary positions at radius 1 gives "2:3:1".
            const std::string name =
                std::to_string(s.Binary) + ":" + std::to_string(s.Ternary) + ":" + std::to_string(radius);
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            jobs.push_back({radius, key});
        }
    std::vector<matrix::TLibrary> libraries(3);
    if (!fromDir.empty() && !LoadLibraries(fromDir, libraries)) {
        std::cerr << "qdg-matrixgen: cannot read the libraries of " << fromDir << "\n";
        return 1;
    }
    // Each fetch-and-increment hands out a distinct job index, so no job runs twice and each
    // worker stops once the index passes the end.
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    auto worker = [&] {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            const TJob job = jobs[j];
            const TKeyShape s = ShapeOf(job.Key);
            TMixedSpace space(s.Binary, s.Ternary);
            TSearchOptions opt;
            opt.Seconds = secondsPerKey;
            // The seed depends only on key, radius and offset, so reruns repeat; e.g. key 5,
            // radius 2, offset 1 gives 5*7919+2+1000003 = 1039600.
            opt.Seed = static_cast<std::uint64_t>(job.Key) * 7919u + static_cast<std::uint64_t>(job.Radius) +
                       seedOffset * 1000003u;
            opt.Target = SphereBound(space, job.Radius);
            if (auto it = bounds.find({s.Binary, s.Ternary, job.Radius}); it != bounds.end()) {
                // A known lower bound above the sphere bound replaces it, since no covering can be
                // smaller than that bound.
                opt.Target = std::max(opt.Target, it->second.Lower);
            }
            std::vector<int> code = SearchKey(space, job.Radius, opt);
            std::vector<std::uint32_t> rows;
            for (int p : code)
                rows.push_back(space.ToRow(p));
            // The search ran unlocked; the lock covers only the shared libraries and the progress
            // line.
            std::lock_guard<std::mutex> guard(lock);
            auto& slot = libraries[static_cast<std::size_t>(job.Radius - 1)][job.Key];
            if (slot.empty() || rows.size() < slot.size()) slot = rows; // keep the better of old and new
            std::fprintf(stderr, "a=%d b=%d R=%d rows=%zu\n", s.Binary, s.Ternary, job.Radius, slot.size());
        }
    };
    // Exactly two workers share the queue: one extra thread and the calling thread.
    std::thread second(worker);
    worker();
    second.join();
    // Runs only after both workers have joined, so the libraries are no longer shared.
    const int improved = ImproveByDirectSums(libraries, maxPositions);
    std::fprintf(stderr, "direct sums improved %d keys\n", improved);
    std::filesystem::create_directories(outDir);
    for (int radius = 1; radius <= 3; ++radius) {
        const std::string path = outDir + "/" + LibraryFile(radius);
        // Files are written one by one; on the first failure the earlier radii stay written.
        if (TStatus st =
                TFileSystem::Real().WriteAtomic(path, matrix::Encode(libraries[static_cast<std::size_t>(radius - 1)]));
            !st) {
            std::cerr << "qdg-matrixgen: " << st.Message() << "\n";
            return 2;
        }
    }
    return 0;
}

// Prints one line per key (shape, radius, rows, lower, upper, status); keys without bounds print 0
// 0 from the value-initialised TBound.
int Verify(const std::string& dir, const std::string& boundsPath, int maxPositions) {
    TBounds bounds;
    std::string error;
    if (!boundsPath.empty() && !LoadBounds(boundsPath, bounds, error)) {
        std::cerr << "qdg-matrixgen: " << error << "\n";
        return 1;
    }
    std::vector<TVerifyLine> lines = VerifyLibraries(dir, maxPositions, error);
    if (!error.empty()) {
        std::cerr << "qdg-matrixgen: " << error << "\n";
        return 1;
    }
    bool allOk = true;
    long atOrBelow = 0, keys = 0, rowSum = 0, upperSum = 0;
    for (const TVerifyLine& l : lines) {
        TBound b{};
        auto it = bounds.find({l.Shape.Binary, l.Shape.Ternary, l.Radius});
        if (it != bounds.end()) b = it->second;
        // The problem text "no matrix" marks a key that was never built.
        const bool built = l.Problem != "no matrix";
        std::cout << l.Shape.Binary << " " << l.Shape.Ternary << " " << l.Radius << " " << l.Rows << " " << b.Lower
                  << " " << b.Upper << " " << (l.Ok ? "ok" : l.Problem) << "\n";
        // A key left unbuilt is allowed (row count 0); a built one must cover.
        if (built && !l.Ok) allOk = false;
        // The summary counts only built keys that also have bounds.
        if (built && it != bounds.end()) {
            ++keys;
            // The comparison adds 1 when the row count is at or below the upper bound, else 0.
            atOrBelow += l.Rows <= b.Upper;
            rowSum += l.Rows;
            upperSum += b.Upper;
        }
    }
    // The summary line is printed only when a bounds file was given.
    if (!boundsPath.empty())
        std::cout << atOrBelow << "/" << keys << " keys at or below upper; rows " << rowSum << "/" << upperSum << "\n";
    return allOk ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"qdg-matrixgen: builds and verifies the covering-matrix libraries of Matrix/", "qdg-matrixgen"};
    TMatrixgenArgs a;
    DefineMatrixgen(app, a);
    CLI11_PARSE(app, argc, argv);
    // A search over zero positions is rejected before dispatch.
    if (a.Binary + a.Ternary < 1 && a.SearchCmd->parsed()) {
        std::cerr << "qdg-matrixgen: a key needs at least one position\n";
        return 1;
    }
    if (a.SearchCmd->parsed()) return Search(a.Binary, a.Ternary, a.Radius, a.Seconds, a.Seed, a.Start);
    if (a.BuildCmd->parsed())
        return Build(a.Dir, a.SecondsPerKey, a.MaxPositions, a.Bounds, a.From, a.Only, a.BuildSeed);
    // When neither search nor build was parsed, verify runs.
    return Verify(a.Dir, a.Bounds, a.MaxPositions);
}
