#include "data/WorkerConnection.h"

#include <sqlite3.h>

namespace qdg {

TStatus WithOwnConnection(TdmLottery& dm, const std::function<TStatus(TdmLottery&)>& work) {
    const char* file = dm.Db().Handle() ? sqlite3_db_filename(dm.Db().Handle(), "main") : nullptr;
    if (!file || !*file) return work(dm);
    TdmLottery own;
    if (TStatus st = own.OpenDatabase(file); !st) return st;
    return work(own);
}

} // namespace qdg
