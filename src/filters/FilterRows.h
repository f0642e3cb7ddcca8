#pragma once

#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qdg {

// What the main window's filter controls hold, without the widgets: the
// common frame's composed text, rows 1..33 and the total tolerance. The
// window maps its widgets to this and back; the chain is built from it here.
struct TFilterRows {
    struct TRow {
        bool Ticked = false;
        std::string Text; // the row's edit: settings in stored form, or a ".mod" path
        bool InTotal = false;
    };
    std::string Common;           // the frame's composed settings ("" when no row is ticked)
    std::string CommonTotalItems; // "name|" for each item in the total tolerance
    std::string CommonUnticked;   // the bounds of unticked common rows, composed alike (kept, not run)
    std::array<TRow, kFilterRows> Rows;
    // The plug-in rows: one per registered filter plug-in, in registry order.
    struct TPluginRow {
        std::string Name, Library;
        TRow Row;
    };
    std::vector<TPluginRow> Plugins;
    bool TotalOn = false;
    int TotalMin = 0, TotalMax = 4;

    TRow& Row(int row) { return Rows[static_cast<std::size_t>(row - 1)]; }
    const TRow& Row(int row) const { return Rows[static_cast<std::size_t>(row - 1)]; }
};

// Rebuilds the chain: the common filter, the ticked rows 1..33 in order, the
// ticked plug-in rows, and the total tolerance (off: 0, 0, and no filter counts in it). A row's text
// goes through ResolveSettings. False when a kind cannot be created.
bool BuildChainFromRows(const TFilterRows& rows, TFilterFactory& factory);

// How a chain's settings become a row text (long ones go to ".mod" files).
using TStoreRow = std::function<std::string(const std::string& settings, const std::string& kind)>;

// The controls showing a loaded chain: each row ticked exactly when the chain
// has its kind, with its settings through `store` (null: the stored form).
// Filters of no built-in kind become plug-in rows (name, settings, total).
TFilterRows RowsFromChain(const TFilterFactory& factory, const TStoreRow& store = nullptr);

} // namespace qdg
