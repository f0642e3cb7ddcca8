/*
 * Declares qdg-matrixgen's command line with CLI11. Exactly one of the search, build and verify
 * subcommands must be given, and all their options write into one TMatrixgenArgs. Search takes one
 * key and radius, build writes the three library files into a folder, and verify checks the files
 * in a folder.
 */
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// What qdg-matrixgen's command line sets.
struct TMatrixgenArgs {
    // These defaults stand when an option is not given; MaxPositions defaults to 8 for both build
    // and verify.
    int Binary = 0, Ternary = 0, Radius = 1, MaxPositions = 8, Start = 0;
    double Seconds = 5, SecondsPerKey = 5;
    std::uint64_t Seed = 1, BuildSeed = 0;
    // Dir is shared by build's OUT_DIR and verify's DIR, and Bounds by both --bounds options; only
    // one subcommand is accepted, so they do not clash.
    std::string Dir, Bounds, From;
    std::vector<std::string> Only;
    // Only the search and build subcommands are kept here; verify's is not stored.
    CLI::App* SearchCmd = nullptr;
    CLI::App* BuildCmd = nullptr;
};

// The command line of qdg-matrixgen (the program and its manual page).
inline void DefineMatrixgen(CLI::App& app, TMatrixgenArgs& a) {
    app.require_subcommand(1);
    auto* search = app.add_subcommand("search", "Search a small covering code for one key and radius");
    // Binary and ternary each accept 0 to 14, but their sum is not bounded here.
    search->add_option("--binary", a.Binary, "positions with two groups")->required()->check(CLI::Range(0, 14));
    search->add_option("--ternary", a.Ternary, "positions with three groups")->required()->check(CLI::Range(0, 14));
    search->add_option("--radius", a.Radius, "covering radius: 1, 2 or 3")->required()->check(CLI::Range(1, 3));
    search->add_option("--seconds", a.Seconds, "time budget");
    search->add_option("--seed", a.Seed, "random seed");
    search->add_option("--start", a.Start, "size to search at first (a known achievable size)");

    auto* build = app.add_subcommand("build", "Write yxb.dll, xeq.dll and zizi.dll");
    build->add_option("OUT_DIR", a.Dir, "folder for the three files")->required();
    build->add_option("--seconds-per-key", a.SecondsPerKey, "time budget of each key and radius");
    build->add_option("--max-positions", a.MaxPositions, "largest a+b built (others get 0 rows)")
        ->check(CLI::Range(1, 14));
    build->add_option("--bounds", a.Bounds, "covering-bounds.csv: stop a key at its lower bound");
    build->add_option("--from", a.From, "start from the libraries in this folder and keep what does not improve");
    // --only may repeat; each value is kept as an unparsed binary:ternary:radius string.
    build->add_option("--only", a.Only, "search only these keys, as binary:ternary:radius (repeatable)");
    // BuildSeed is separate from search's Seed and defaults to 0.
    build->add_option("--seed", a.BuildSeed, "offset of every key's seed (another run, other codes)");

    auto* verify = app.add_subcommand("verify", "Check every matrix of the three files exhaustively");
    verify->add_option("DIR", a.Dir, "folder with the three files")->required();
    verify->add_option("--bounds", a.Bounds, "covering-bounds.csv: show bounds and a summary line");
    verify->add_option("--max-positions", a.MaxPositions, "largest a+b checked")->check(CLI::Range(1, 14));
    a.SearchCmd = search;
    a.BuildCmd = build;
}

} // namespace qdg
