// qdg-matrixgen: builds and verifies the covering-matrix libraries that the
// covering modes and the free shrink read from Matrix/.
#include "CoverSearch.h"
#include "MatrixBuild.h"
#include "MatrixMethod.h"

#include "bets/MatrixFile.h"
#include "core/FileSystem.h"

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
    std::vector<int> code = SearchCovering(space, radius, opt);
    if (static_cast<int>(code.size()) > opt.Target) {
        std::vector<int> better =
            ImproveByMatrixMethod(space, radius, static_cast<int>(code.size()), opt.Seconds, opt.Seed, opt.Stop);
        if (!better.empty()) code = std::move(better);
    }
    return code;
}

int Search(int binary, int ternary, int radius, double seconds, std::uint64_t seed, int start) {
    TMixedSpace space(binary, ternary);
    TSearchOptions opt;
    opt.Seconds = seconds;
    opt.Seed = seed;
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
    for (int radius = 1; radius <= 3; ++radius) {
        std::string bytes;
        if (!TFileSystem::Real().ReadAll(dir + "/" + LibraryFile(radius), bytes)) return false;
        for (std::int32_t key : matrix::DirectoryKeys()) {
            std::vector<std::uint32_t> rows;
            if (matrix::FindRows(bytes, key, rows)) libraries[static_cast<std::size_t>(radius - 1)][key] = rows;
        }
    }
    return true;
}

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
            if (s.Binary + s.Ternary > maxPositions) continue;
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
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    auto worker = [&] {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            const TJob job = jobs[j];
            const TKeyShape s = ShapeOf(job.Key);
            TMixedSpace space(s.Binary, s.Ternary);
            TSearchOptions opt;
            opt.Seconds = secondsPerKey;
            opt.Seed = static_cast<std::uint64_t>(job.Key) * 7919u + static_cast<std::uint64_t>(job.Radius) +
                       seedOffset * 1000003u;
            opt.Target = SphereBound(space, job.Radius);
            if (auto it = bounds.find({s.Binary, s.Ternary, job.Radius}); it != bounds.end()) {
                opt.Target = std::max(opt.Target, it->second.Lower);
            }
            std::vector<int> code = SearchKey(space, job.Radius, opt);
            std::vector<std::uint32_t> rows;
            for (int p : code)
                rows.push_back(space.ToRow(p));
            std::lock_guard<std::mutex> guard(lock);
            auto& slot = libraries[static_cast<std::size_t>(job.Radius - 1)][job.Key];
            if (slot.empty() || rows.size() < slot.size()) slot = rows; // keep the better of old and new
            std::fprintf(stderr, "a=%d b=%d R=%d rows=%zu\n", s.Binary, s.Ternary, job.Radius, slot.size());
        }
    };
    std::thread second(worker);
    worker();
    second.join();
    const int improved = ImproveByDirectSums(libraries, maxPositions);
    std::fprintf(stderr, "direct sums improved %d keys\n", improved);
    std::filesystem::create_directories(outDir);
    for (int radius = 1; radius <= 3; ++radius) {
        const std::string path = outDir + "/" + LibraryFile(radius);
        if (TStatus st =
                TFileSystem::Real().WriteAtomic(path, matrix::Encode(libraries[static_cast<std::size_t>(radius - 1)]));
            !st) {
            std::cerr << "qdg-matrixgen: " << st.Message() << "\n";
            return 2;
        }
    }
    return 0;
}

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
        const bool built = l.Problem != "no matrix";
        std::cout << l.Shape.Binary << " " << l.Shape.Ternary << " " << l.Radius << " " << l.Rows << " " << b.Lower
                  << " " << b.Upper << " " << (l.Ok ? "ok" : l.Problem) << "\n";
        // A key left unbuilt is allowed (row count 0); a built one must cover.
        if (built && !l.Ok) allOk = false;
        if (built && it != bounds.end()) {
            ++keys;
            atOrBelow += l.Rows <= b.Upper;
            rowSum += l.Rows;
            upperSum += b.Upper;
        }
    }
    if (!boundsPath.empty())
        std::cout << atOrBelow << "/" << keys << " keys at or below upper; rows " << rowSum << "/" << upperSum << "\n";
    return allOk ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"qdg-matrixgen: builds and verifies the covering-matrix libraries of Matrix/", "qdg-matrixgen"};
    app.require_subcommand(1);

    int binary = 0, ternary = 0, radius = 1, maxPositions = 8;
    double seconds = 5, secondsPerKey = 5;
    std::uint64_t seed = 1;
    std::string dir, bounds;

    auto* search = app.add_subcommand("search", "Search a small covering code for one key and radius");
    search->add_option("--binary", binary, "positions with two groups")->required()->check(CLI::Range(0, 14));
    search->add_option("--ternary", ternary, "positions with three groups")->required()->check(CLI::Range(0, 14));
    search->add_option("--radius", radius, "covering radius: 1, 2 or 3")->required()->check(CLI::Range(1, 3));
    search->add_option("--seconds", seconds, "time budget");
    search->add_option("--seed", seed, "random seed");
    int start = 0;
    search->add_option("--start", start, "size to search at first (a known achievable size)");

    auto* build = app.add_subcommand("build", "Write yxb.dll, xeq.dll and zizi.dll");
    build->add_option("OUT_DIR", dir, "folder for the three files")->required();
    build->add_option("--seconds-per-key", secondsPerKey, "time budget of each key and radius");
    build->add_option("--max-positions", maxPositions, "largest a+b built (others get 0 rows)")
        ->check(CLI::Range(1, 14));
    build->add_option("--bounds", bounds, "covering-bounds.csv: stop a key at its lower bound");
    std::string from;
    build->add_option("--from", from, "start from the libraries in this folder and keep what does not improve");
    std::vector<std::string> only;
    build->add_option("--only", only, "search only these keys, as binary:ternary:radius (repeatable)");
    std::uint64_t buildSeed = 0;
    build->add_option("--seed", buildSeed, "offset of every key's seed (another run, other codes)");

    auto* verify = app.add_subcommand("verify", "Check every matrix of the three files exhaustively");
    verify->add_option("DIR", dir, "folder with the three files")->required();
    verify->add_option("--bounds", bounds, "covering-bounds.csv: show bounds and a summary line");
    verify->add_option("--max-positions", maxPositions, "largest a+b checked")->check(CLI::Range(1, 14));

    CLI11_PARSE(app, argc, argv);
    if (binary + ternary < 1 && search->parsed()) {
        std::cerr << "qdg-matrixgen: a key needs at least one position\n";
        return 1;
    }
    if (search->parsed()) return Search(binary, ternary, radius, seconds, seed, start);
    if (build->parsed()) return Build(dir, secondsPerKey, maxPositions, bounds, from, only, buildSeed);
    return Verify(dir, bounds, maxPositions);
}
