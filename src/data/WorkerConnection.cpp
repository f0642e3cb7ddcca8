/*
 * Hands worker code a separate SQLite connection to the same database file, or the caller's module
 * itself when that module has no file to open again.
 */
#include "data/WorkerConnection.h"

#include <sqlite3.h>

namespace qdg {

std::string DatabaseFile(TdmLottery& dm) {
    const char* file = dm.Db().Handle() ? sqlite3_db_filename(dm.Db().Handle(), "main") : nullptr;
    return file ? std::string(file) : std::string();
}

TStatus WithOwnConnection(TdmLottery& dm, const std::function<TStatus(TdmLottery&)>& work) {
    const std::string file = DatabaseFile(dm);
    // SQLite reports no file name for an in-memory database.
    if (file.empty()) return work(dm);
    TdmLottery own;
    if (TStatus st = own.OpenDatabase(file); !st) return st;
    return work(own);
}

} // namespace qdg
