#pragma once

#include "core/FileSystem.h"
#include "data/DataModule.h"
#include "data/Fixtures.h"
#include "data/LotIssue.h"
#include "data/Odds.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qdg {

// One issue as the user typed it in the data window (or as a draw-record
// line holds it): every field as text.
struct TIssueEdit {
    std::string Issue;
    std::string Date; // "yyyy-mm-dd"
    std::string Result;
    std::string Sale = "0", Count1 = "0", Bonus1 = "0", Count2 = "0", Bonus2 = "0";
};

// A statement with its values, never pasted into the text.
struct TBoundStatement {
    std::string Sql;
    std::vector<TDbValue> Params;
};

// The hand-kept records of the data window and of `qdg-cli db import/export`:
// issues with draw results and prizes, fixtures, odds and media tips. Every
// refusal says which field is wrong; a refused change leaves the database as
// it was.
class TIssueRecords {
public:
    explicit TIssueRecords(TdmLottery& dm) : dm_(dm) {}

    // The typed fields as a row; a Format failure naming the field when one
    // is not what it must be. A result is empty (not drawn) or eight codes
    // of 0-3, "*" or "#"; the amounts are whole numbers.
    static TStatus Check(const TIssueEdit& edit, TLotIssueInfo& row);
    static TBoundStatement InsertStatement(const TLotIssueInfo& row);
    static TBoundStatement UpdateStatement(const TLotIssueInfo& row);
    static TBoundStatement ClearStatement();

    TStatus Insert(const TIssueEdit& edit);
    TStatus Update(const TIssueEdit& edit);
    // The issue with its fixtures.
    TStatus Delete(const std::string& issue);
    // Every issue.
    TStatus Clear();
    // Every issue, newest first.
    std::vector<TLotIssueInfo> Issues();
    bool Exists(const std::string& issue);

    // Draw-record files: a "[game name]" line, then one record per line,
    // fields separated by two spaces (issue, date, result, sale, first-prize
    // count and amount, second-prize count and amount), GB18030.
    struct TImport {
        int Imported = 0;
        int Skipped = 0; // issues already stored, left as they are
    };
    // All or nothing: a line that is not a record is refused with its number.
    TStatus Import(const std::string& fileName, TImport& result, TFileSystem& fs = TFileSystem::Real());
    TStatus ImportText(std::string_view text, TImport& result);
    // Oldest first; with `codesOnly` only the drawn results, one per line,
    // without the header. `lines` is the number of records written.
    TStatus Export(const std::string& fileName, bool codesOnly, const std::string& gameName, int& lines,
                   TFileSystem& fs = TFileSystem::Real());
    std::string ExportText(bool codesOnly, const std::string& gameName, int& lines);

    // The four fixtures of an issue (rows without names become "主队"/"客队").
    TStatus SaveFixtures(const std::string& issue, const std::array<TTeamVs, 4>& rows);
    TStatus DeleteFixtures(const std::string& issue);

    // An odds text as the editors write it; Format failure when a value is not a number.
    // Odds are 1.00 to 10000.00; 0 (or an empty cell) means no odds, counted
    // in `missing`. A value outside the range is refused, its cell named.
    static TStatus CheckOdds(TOddsKind kind, std::string_view text, int* missing = nullptr);
    TStatus SaveOdds(const std::string& issue, TOddsKind kind, const std::string& text, int* missing = nullptr);

    // Media tips of an issue: (media name, tip), by name.
    std::vector<std::pair<std::string, std::string>> Tips(const std::string& issue);
    TStatus AddTip(const std::string& issue, const std::string& media, const std::string& tip);
    // A changed tip's hit count is recomputed by the next statistics run.
    TStatus UpdateTip(const std::string& issue, const std::string& media, const std::string& tip);
    TStatus DeleteTip(const std::string& issue, const std::string& media);
    TStatus ClearTips(const std::string& issue);

private:
    TStatus Run(const TBoundStatement& statement);
    TdmLottery& dm_;
};

} // namespace qdg
