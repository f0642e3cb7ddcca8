#pragma once

#include "core/Progress.h"

#include <cstdio>
#include <string>

namespace qdg::cli {

// While one lives, Ctrl+C asks the running command to stop instead of ending
// the process: CliProgress reports a cancel, and a command that writes files
// leaves none behind. A second Ctrl+C ends the process as usual.
class TInterruptCancels {
public:
    TInterruptCancels();
    ~TInterruptCancels();
    TInterruptCancels(const TInterruptCancels&) = delete;
    TInterruptCancels& operator=(const TInterruptCancels&) = delete;
    static bool Requested();
};

// A progress bar on stderr, drawn only when stderr is a terminal.
class TTerminalProgress final : public TProgress {
public:
    TTerminalProgress();
    ~TTerminalProgress() override;

    void SetMax(std::int64_t max) override { max_ = max; }
    void SetInfo(const std::string& info) override;
    void SetPos(std::int64_t pos, bool hideAtEnd = false) override;
    std::int64_t GetPos() const override { return pos_; }
    bool Cancelled() const override { return TInterruptCancels::Requested(); }

private:
    void Draw();
    void Erase();

    bool enabled_;
    bool shown_ = false;
    std::int64_t max_ = 0;
    std::int64_t pos_ = 0;
    int lastPercent_ = -1;
    std::string info_;
};

// The progress of this run: a bar on a terminal, nothing otherwise.
TProgress* CliProgress();

} // namespace qdg::cli
