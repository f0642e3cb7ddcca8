#pragma once

#include "filters/Filter.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qdg {

// The main window's filter rows, and the row value of kinds outside them.
inline constexpr int kFilterRows = 33;
inline constexpr int kCommonFrameRow = 0; // the common filter has its own frame
inline constexpr int kPluginKindRow = -1; // plug-in kinds come with their library

// One kind of filter. The name is the key in saved settings; the row is the
// main window's row (1..33) that carries it; the statistics id is its
// IndexOfName number (-1: none). Create is null while the kind's class is
// not built: such a kind is saved and loaded but cannot be prepared or ticked.
struct TFilterKind {
    const char* Name;
    int Row;
    const char* Caption; // the row's caption
    int StatId;
    const char* Family;
    std::unique_ptr<TFilter> (*Create)();
};

// Every kind, the built-in ones in the factory's lookup order, then the
// plug-in kinds that have a statistics id.
std::span<const TFilterKind> FilterKinds();
// How names compare: trimmed, ASCII letters lower-cased.
std::string KindKey(std::string_view name);
// The kind of a name (trimmed, ASCII letters in either case); null when none.
const TFilterKind* FindKind(std::string_view name);
// The kind of a main-window row 1..33; null outside.
const TFilterKind* KindOfRow(int row);
// "built", "plug-in" or "not built".
const char* KindStatus(const TFilterKind& kind);

} // namespace qdg
