/*
 * Converts between the window's filter controls (TFilterRows) and a factory's filter chain.
 * BuildChainFromRows clears the factory and refills it from the rows, keeping unticked rows that
 * have text as Unticked entries that are stored but not run; RowsFromChain reads a chain and its
 * Unticked list back into rows, passing settings through the optional store callback.
 */
#include "filters/FilterRows.h"

#include "filters/CommFilter.h"

namespace qdg {

bool BuildChainFromRows(const TFilterRows& rows, TFilterFactory& factory) {
    // Clearing first means filters from an earlier build never survive into this chain.
    factory.Clear();
    if (!rows.CommonUnticked.empty()) factory.Unticked.push_back({kCommFilterName, rows.CommonUnticked});
    if (!rows.Common.empty()) {
        auto* filter = dynamic_cast<TCommFilter*>(factory.GetFilter(kCommFilterName));
        if (!filter) return false;
        filter->Settings = rows.Common;
        filter->TotalItems = rows.CommonTotalItems;
    }
    // Rows are visited by number, so the chain's order follows rows 1..33, not the order of the
    // kind table.
    for (int r = 1; r <= kFilterRows; ++r) {
        const TFilterRows::TRow& row = rows.Row(r);
        const TFilterKind* kind = KindOfRow(r);
        if (!kind) continue;
        if (!row.Ticked) {
            // An unticked row with blank text is dropped; one with text is kept, resolved, so a
            // later RowsFromChain can show it again.
            if (!TrimView(row.Text).empty())
                factory.Unticked.push_back({kind->Name, factory.ResolveSettings(row.Text)});
            continue;
        }
        TFilter* filter = factory.GetFilter(kind->Name);
        if (!filter) return false;
        filter->Settings = factory.ResolveSettings(row.Text);
        // With the total tolerance off, no filter counts toward it, whatever the row's own box
        // says.
        filter->InTotal = row.InTotal && rows.TotalOn;
    }
    for (const TFilterRows::TPluginRow& plugin : rows.Plugins) {
        if (!plugin.Row.Ticked) {
            if (!TrimView(plugin.Row.Text).empty())
                factory.Unticked.push_back({plugin.Name, factory.ResolveSettings(plugin.Row.Text)});
            continue;
        }
        TFilter* filter = factory.AddPluginFilter(plugin.Name, plugin.Library);
        filter->Settings = factory.ResolveSettings(plugin.Row.Text);
        filter->InTotal = plugin.Row.InTotal && rows.TotalOn;
    }
    factory.SetTotal(rows.TotalOn, rows.TotalMin, rows.TotalMax);
    return true;
}

TFilterRows RowsFromChain(const TFilterFactory& factory, const TStoreRow& store) {
    TFilterRows rows;
    rows.TotalOn = factory.TotalOn;
    // When the total is off, the kept bounds are shown, so the user's last bounds survive
    // switching it off and on.
    rows.TotalMin = factory.TotalOn ? factory.TotalMin : factory.KeptTotalMin;
    rows.TotalMax = factory.TotalOn ? factory.TotalMax : factory.KeptTotalMax;
    for (int i = 0; i < factory.Count(); ++i) {
        const TFilter* f = factory.Item(i);
        if (const auto* comm = dynamic_cast<const TCommFilter*>(f)) {
            rows.Common = comm->Settings;
            rows.CommonTotalItems = comm->TotalItems;
            continue;
        }
        const TFilterKind* kind = FindKind(f->Name);
        // A name with no kind, or a plug-in kind, becomes a ticked plug-in row; its library stays
        // empty here.
        if (!kind || kind->Row == kPluginKindRow) {
            TFilterRows::TPluginRow plugin{f->Name, {}, {true, {}, f->InTotal}};
            plugin.Row.Text = store ? store(f->Settings, f->Name) : TFilter::LinesToStored(f->Settings);
            rows.Plugins.push_back(std::move(plugin));
            continue;
        }
        if (kind->Row < 1) continue;
        TFilterRows::TRow& row = rows.Row(kind->Row);
        row.Ticked = true;
        row.Text = store ? store(f->Settings, kind->Name) : TFilter::LinesToStored(f->Settings);
        row.InTotal = f->InTotal;
    }
    for (const TFilterFactory::TUnticked& u : factory.Unticked) {
        if (u.Name == kCommFilterName) {
            rows.CommonUnticked = u.Settings;
            continue;
        }
        const std::string text = store ? store(u.Settings, u.Name) : TFilter::LinesToStored(u.Settings);
        const TFilterKind* kind = FindKind(u.Name);
        if (kind && kind->Row >= 1) {
            TFilterRows::TRow& row = rows.Row(kind->Row);
            // Ticked settings win: an unticked entry only fills a row that the chain does not
            // already tick.
            if (!row.Ticked) row.Text = text;
        } else if (!kind || kind->Row == kPluginKindRow) {
            rows.Plugins.push_back({u.Name, {}, {false, text, false}});
        }
    }
    return rows;
}

} // namespace qdg
