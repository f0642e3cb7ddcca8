/*
 * Builds and checks the covering-code libraries, one per radius from 1 to 3, each keyed by
 * 2^binary · 3^ternary. ShapeOf and KeyOf convert between a key and its position counts, and
 * LoadBounds reads known size bounds from a CSV. ImproveByDirectSums replaces library entries with
 * smaller codes glued from pairs of smaller known codes, and VerifyLibraries reads the written
 * files back and checks every matrix by exhaustive coverage. Library codes are stored as rows and
 * move to and from points of a TMixedSpace through FromRow and ToRow.
 */
#include "MatrixBuild.h"

#include "CoverSearch.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"

#include <climits>
#include <cstdint>

namespace qdg::matrixgen {

std::string LibraryFile(int radius) {
    // Radius 1 and radius 2 each have their own file; any other radius, 3 included, maps to the
    // third.
    return radius == 1 ? "yxb.dll" : radius == 2 ? "xeq.dll" : "zizi.dll";
}

// Strips factors of 2 first, then factors of 3, counting each; e.g. 72 = 2^3 · 3^2 gives Binary 3,
// Ternary 2, and any other prime factor left over is ignored.
TKeyShape ShapeOf(std::int32_t key) {
    TKeyShape s;
    while (key > 1 && key % 2 == 0)
        key /= 2, ++s.Binary;
    while (key > 1 && key % 3 == 0)
        key /= 3, ++s.Ternary;
    return s;
}

bool LoadBounds(const std::string& csvPath, TBounds& bounds, std::string& error) {
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(csvPath, bytes)) {
        error = "cannot read " + csvPath;
        return false;
    }
    // Only the first line is skipped as a header; blank lines are skipped anywhere.
    bool header = true;
    for (const std::string& line : SplitLines(bytes)) {
        if (header || line.empty()) {
            header = false;
            continue;
        }
        // Fields are read as ternary, binary, positions, radius, lower, upper. Rows with fewer
        // than six fields or an unparsable field are dropped without error, and a later row for
        // the same (binary, ternary, radius) overwrites an earlier one.
        std::vector<std::string> f = SplitText(line, ",");
        std::int32_t t, b, n, r, lo, up;
        if (f.size() < 6 || !TryParseInt(f[0], t) || !TryParseInt(f[1], b) || !TryParseInt(f[2], n) ||
            !TryParseInt(f[3], r) || !TryParseInt(f[4], lo) || !TryParseInt(f[5], up))
            continue;
        bounds[{b, t, r}] = {lo, up};
    }
    return true;
}

namespace {

// The inverse of ShapeOf; e.g. binary 1, ternary 2 gives 2 · 3 · 3 = 18.
std::int32_t KeyOf(int binary, int ternary) {
    std::int32_t key = 1;
    for (int i = 0; i < binary; ++i)
        key *= 2;
    for (int i = 0; i < ternary; ++i)
        key *= 3;
    return key;
}

// The code of (binary, ternary, radius) as points, from the library or from
// the trivial cases; empty when unknown.
std::vector<int> KnownCode(const std::vector<matrix::TLibrary>& libraries, int binary, int ternary, int radius) {
    TMixedSpace space(binary, ternary);
    std::vector<int> code;
    // Trivial cases first: with no positions the space is the single point 0, and radius 0 needs
    // every point as a codeword. A radius of at least the position count lets one word cover
    // everything, because no two points differ in more positions than there are.
    if (binary + ternary == 0) return {0};
    if (radius == 0) {
        for (int p = 0; p < space.Points(); ++p)
            code.push_back(p);
        return code;
    }
    if (radius >= binary + ternary) return {0};
    // Only radii 1 to 3 have libraries, so a larger radius below the position count is unknown.
    if (radius > 3) return {};
    const auto& lib = libraries[static_cast<std::size_t>(radius - 1)];
    auto it = lib.find(KeyOf(binary, ternary));
    if (it == lib.end() || it->second.empty()) return {};
    for (std::uint32_t row : it->second)
        code.push_back(space.FromRow(row));
    return code;
}

} // namespace

int ImproveByDirectSums(std::vector<matrix::TLibrary>& libraries, int maxPositions) {
    int improved = 0;
    for (int n = 2; n <= maxPositions; ++n)
        for (int radius = 1; radius <= 3; ++radius)
            for (int ternary = 0; ternary <= n; ++ternary) {
                const int binary = n - ternary;
                auto& lib = libraries[static_cast<std::size_t>(radius - 1)];
                const std::int32_t key = KeyOf(binary, ternary);
                // count is tested first, so operator[] never inserts an empty entry. A missing or
                // empty entry starts best at SIZE_MAX, so any direct sum wins.
                std::size_t best = lib.count(key) && !lib[key].empty() ? lib[key].size() : SIZE_MAX;
                std::vector<int> bestCode;
                TMixedSpace whole(binary, ternary);
                for (int t1 = 0; t1 <= ternary; ++t1)
                    for (int b1 = 0; b1 <= binary; ++b1) {
                        const int t2 = ternary - t1, b2 = binary - b1;
                        // Both parts need at least one position, so each part's code comes from a
                        // key smaller than the current one.
                        if (t1 + b1 == 0 || t2 + b2 == 0) continue;
                        // The radius is split as r1 + (radius - r1). With r1 = 0, the first part
                        // contributes its whole space.
                        for (int r1 = 0; r1 <= radius; ++r1) {
                            std::vector<int> c1 = KnownCode(libraries, b1, t1, r1);
                            std::vector<int> c2 = KnownCode(libraries, b2, t2, radius - r1);
                            // Only strictly smaller products are built, so bestCode ends as the
                            // smallest over all splits and radius shares.
                            if (c1.empty() || c2.empty() || c1.size() * c2.size() >= best) continue;
                            TMixedSpace s1(b1, t1), s2(b2, t2);
                            std::vector<int> code;
                            for (int x : c1)
                                for (int y : c2) {
                                    // Ternary coordinates of both parts first, then binary.
                                    int p = 0;
                                    // Builds the whole space's mixed-radix index. E.g. part 1 has
                                    // one ternary position at 2 and part 2 one binary position at
                                    // 1, giving p = 2 · 2 + 1 = 5 in the 3 · 2 space.
                                    for (int k = 0; k < t1; ++k)
                                        p = p * 3 + s1.Coord(x, k);
                                    for (int k = 0; k < t2; ++k)
                                        p = p * 3 + s2.Coord(y, k);
                                    for (int k = 0; k < b1; ++k)
                                        p = p * 2 + s1.Coord(x, t1 + k);
                                    for (int k = 0; k < b2; ++k)
                                        p = p * 2 + s2.Coord(y, t2 + k);
                                    code.push_back(p);
                                }
                            best = code.size();
                            bestCode = std::move(code);
                        }
                    }
                // Nothing is stored unless a smaller code was built and it covers the whole space
                // at the full radius.
                if (bestCode.empty() || !Covers(whole, bestCode, radius)) continue;
                std::vector<std::uint32_t> rows;
                for (int p : bestCode)
                    rows.push_back(whole.ToRow(p));
                lib[key] = std::move(rows);
                ++improved;
            }
    return improved;
}

std::vector<TVerifyLine> VerifyLibraries(const std::string& dir, int maxPositions, std::string& error) {
    std::vector<TVerifyLine> lines;
    for (int radius = 1; radius <= 3; ++radius) {
        std::string bytes;
        const std::string path = dir + "/" + LibraryFile(radius);
        if (!TFileSystem::Real().ReadAll(path, bytes)) {
            error = "missing " + path;
            return {};
        }
        // A file too short to hold its directory is rejected before any key is looked up.
        if (bytes.size() < matrix::kDataStart) {
            error = path + " is shorter than its directory";
            return {};
        }
        for (std::int32_t key : matrix::DirectoryKeys()) {
            TVerifyLine line;
            line.Shape = ShapeOf(key);
            line.Radius = radius;
            // Keys with more positions than maxPositions produce no line at all.
            if (line.Shape.Binary + line.Shape.Ternary > maxPositions) continue;
            std::vector<std::uint32_t> rows;
            if (!matrix::FindRows(bytes, key, rows)) {
                line.Ok = false;
                line.Problem = "no matrix";
                lines.push_back(line);
                continue;
            }
            line.Rows = static_cast<int>(rows.size());
            TMixedSpace space(line.Shape.Binary, line.Shape.Ternary);
            std::vector<int> code;
            for (std::uint32_t row : rows) {
                int p = space.FromRow(row);
                // A row naming a missing group marks the line bad. Its -1 point is still appended,
                // but Covers is then skipped because Ok is false.
                if (p < 0) {
                    line.Ok = false;
                    line.Problem = "bad row";
                }
                code.push_back(p);
            }
            int uncovered = 0;
            // Coverage is checked only for lines still Ok, and the count of uncovered points
            // becomes the problem text.
            if (line.Ok && !Covers(space, code, radius, &uncovered)) {
                line.Ok = false;
                line.Problem = std::to_string(uncovered) + " points uncovered";
            }
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace qdg::matrixgen
