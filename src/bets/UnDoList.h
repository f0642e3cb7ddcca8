#pragma once

#include "bets/ChipStream.h"

#include <string>

namespace qdg {

// Undo and redo of the bet results through snapshot files in the data folder:
// "~undo" + n + ".tmp" for the slots n = 1..Depth, used round-robin.
class TUnDoList {
public:
    explicit TUnDoList(std::string dataDir);

    bool Enabled = true;
    int Depth = 5;
    int Cur = 0;
    int Top = 0;

    // Saves the stream before an operation that changes it: refused as
    // Disabled when undo is off, else the write's failure.
    TStatus SaveSnapshot(TChipStream& stream);
    // Steps back; the result tells whether a further undo is possible. A
    // snapshot that cannot be read leaves the stream and the position as they
    // were; LastStatus says why.
    [[nodiscard]] bool Undo(TChipStream& stream);
    // Steps forward; the result tells whether a further redo is possible.
    [[nodiscard]] bool Redo(TChipStream& stream);
    const TStatus& LastStatus() const { return status_; }
    void SetDepth(int n) { Depth = n < 1 ? 1 : n; }

    std::string SlotFile(int slot) const;

private:
    std::string dataDir_;
    TStatus status_;
};

} // namespace qdg
