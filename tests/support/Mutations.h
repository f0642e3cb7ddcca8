#pragma once

#include <random>
#include <string>

namespace qdg::test {

// Small deterministic mutations of a file's bytes, for the readers' tests:
// a byte changed, a run deleted, duplicated or inserted, the end cut off.
inline std::string Mutate(const std::string& bytes, std::mt19937& rng) {
    std::string out = bytes;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = out.empty() ? 0 : rng() % out.size();
        const std::size_t len = 1 + rng() % 8;
        switch (rng() % 5) {
        case 0:
            if (!out.empty()) out[at] = static_cast<char>(rng());
            break;
        case 1:
            out.erase(at, len);
            break;
        case 2:
            out.insert(at, out.substr(at, len));
            break;
        case 3: {
            std::string noise(len, '\0');
            for (char& c : noise)
                c = static_cast<char>(rng());
            out.insert(at, noise);
            break;
        }
        default:
            out.resize(at);
            break;
        }
    }
    return out;
}

} // namespace qdg::test
