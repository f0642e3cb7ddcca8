#pragma once

#include "data/DataModule.h"

#include <functional>
#include <string>

namespace qdg {

// Runs `work` with a connection of its own to the database file `dm` is open
// on: opened on the calling thread (a worker) and closed before this returns,
// so that no connection is ever used by two threads. A database without a
// file (in memory) cannot be shared: `work` gets `dm` itself then, and the
// caller must not touch it meanwhile.
TStatus WithOwnConnection(TdmLottery& dm, const std::function<TStatus(TdmLottery&)>& work);

// The file `dm` is open on; empty for a database in memory or none.
std::string DatabaseFile(TdmLottery& dm);

} // namespace qdg
