#pragma once

#include "filters/Filter.h"
#include "filters/FilterData.h"
#include "filters/Grammar.h"
#include "filters/KindStat.h"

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
// IndexOfName number (-1: none) and its statistic over past draws says how
// an item of it reads and what a draw's value is (null: none). Create is null while the kind's class is
// not built: such a kind is saved and loaded but cannot be prepared or ticked.
// The help page is the file of the kind's dialog in the help folder; the
// grammar reads and writes its condition lines (null while the kind still
// parses its lines itself).
struct TFilterKind {
    const char* Name;
    int Row;
    const char* Caption; // the row's caption
    int StatId;
    const TKindStat* Stat;
    const char* Family;
    std::unique_ptr<TFilter> (*Create)();
    const char* HelpPage;
    const TLineGrammar* Grammar;
    // What of one issue the settings carry: the strategy lab takes it from
    // the issue it judges.
    TCarriedData Carries;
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
// The help topic of the kind's dialog: its page's number (0 for a named page
// or an unknown kind).
int HelpTopicOf(const TFilterKind& kind);
int HelpTopicOf(std::string_view name);
// "built", "plug-in" or "not built".
const char* KindStatus(const TFilterKind& kind);
// What the settings of the kind named carry (Nothing for an unknown one).
TCarriedData CarriedDataOf(std::string_view name);
// Whether a chain prepares the filter again for each issue it judges: it
// reads the issue's data, or its settings carry one issue's data while a
// past issue is judged (Data->PastIssue).
bool PreparedPerIssue(const TFilter& filter);

} // namespace qdg
