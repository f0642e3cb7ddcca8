/*
 * Turns Ctrl+C into a cancel request and draws a one-line progress bar on stderr.
 * TInterruptCancels installs OnInterrupt in place of the current SIGINT action, keeping that
 * action in `previous` and putting it back on destruction. The handler only sets the `interrupted`
 * flag, which TTerminalProgress::Cancelled polls through Requested. The bar is redrawn in place
 * with a carriage return, only when the whole percentage changes, and Erase clears the line.
 */
#include "cli/TerminalProgress.h"

#include <csignal>
#include <unistd.h>

namespace qdg::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous {};

extern "C" void OnInterrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL); // the second one ends the process
}

} // namespace

TInterruptCancels::TInterruptCancels() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous);
}

TInterruptCancels::~TInterruptCancels() {
    sigaction(SIGINT, &previous, nullptr);
    interrupted = 0;
}

bool TInterruptCancels::Requested() {
    return interrupted != 0;
}

TTerminalProgress::TTerminalProgress() : enabled_(::isatty(STDERR_FILENO) == 1) {}

TTerminalProgress::~TTerminalProgress() {
    Erase();
}

void TTerminalProgress::SetInfo(const std::string& info) {
    info_ = info;
    // Resetting lastPercent_ makes the next SetPos redraw even at an unchanged percentage, so the
    // new label appears at once.
    lastPercent_ = -1;
}

void TTerminalProgress::SetPos(std::int64_t pos, bool hideAtEnd) {
    pos_ = pos;
    if (hideAtEnd && max_ > 0 && pos >= max_) {
        Erase();
        return;
    }
    Draw();
}

void TTerminalProgress::Draw() {
    if (!enabled_) return;
    // Integer arithmetic truncates: pos 50 of max 200 gives 25%, and 30 * 25 / 100 = 7 '#'
    // characters followed by 23 blanks. A zero max shows 0%.
    int percent = max_ > 0 ? static_cast<int>(pos_ * 100 / max_) : 0;
    if (percent > 100) percent = 100;
    if (percent == lastPercent_) return; // redraw only when the bar moves
    lastPercent_ = percent;
    constexpr int kWidth = 30;
    std::string bar(static_cast<std::size_t>(kWidth * percent / 100), '#');
    bar.resize(kWidth, ' ');
    std::fprintf(stderr, "\r%s [%s] %3d%%", info_.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
    shown_ = true;
}

void TTerminalProgress::Erase() {
    if (!enabled_ || !shown_) return;
    // The carriage return goes back to the start of the line and the ANSI sequence ESC [ K clears
    // it to the end.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
    lastPercent_ = -1;
}

TProgress* CliProgress() {
    // A function-local static, so its destructor runs at exit and erases a bar that is still
    // shown.
    static TTerminalProgress progress;
    return &progress;
}

} // namespace qdg::cli
