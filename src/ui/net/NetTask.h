#pragma once

#include "core/Progress.h"
#include "core/Status.h"
#include "net/Http.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qdg::ui {

// Progress written by a worker thread and read by the window's timer.
class TSharedProgress final : public TProgress {
public:
    void SetMax(std::int64_t max) override { max_ = max; }
    void SetInfo(const std::string& info) override;
    void SetPos(std::int64_t pos, bool /*hideAtEnd*/ = false) override { pos_ = pos; }
    std::int64_t GetPos() const override { return pos_; }
    bool Cancelled() const override { return cancelled_; }
    std::int64_t Max() const { return max_; }
    std::string Info() const;
    void Cancel() { cancelled_ = true; }
    // Back to nothing done and not cancelled, for the next run.
    void Reset() {
        max_ = 0;
        pos_ = 0;
        cancelled_ = false;
        SetInfo({});
    }

private:
    std::atomic<std::int64_t> max_{0};
    std::atomic<std::int64_t> pos_{0};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::string info_;
};

// "文件下载": runs a network job on a worker thread while the window shows
// its progress and stays responsive; "取消(&C)" stops the transfer.
class TfrmDownload : public QDialog {
    Q_OBJECT
public:
    TfrmDownload(QWidget* parent, const QString& info, THttpClient& http);

    // Runs `work` (on a worker thread, with this window's progress) and
    // returns its status; the window is modal while it runs.
    TStatus Run(const std::function<TStatus(TProgress*)>& work);
    void Cancel();
    QProgressBar* Bar() const { return bar_; }

protected:
    void reject() override { Cancel(); }

private:
    void Poll();

    THttpClient& http_;
    TSharedProgress progress_;
    QLabel* info_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

// The owner of the program's background network jobs (the news line, the
// automatic update check): each runs on its own thread with its own client;
// CancelAndJoin stops every transfer and waits for the threads, so that none
// outlives the application it would post to. `main` calls it before it returns.
class TNetJobs {
public:
    TNetJobs() = default;
    TNetJobs(const TNetJobs&) = delete;
    TNetJobs& operator=(const TNetJobs&) = delete;
    ~TNetJobs() { CancelAndJoin(); }

    void Start(const TNetOptions& options, std::function<void(THttpClient& http)> work);
    void CancelAndJoin();

private:
    struct TJob {
        THttpClient Http;
        std::thread Thread;
        explicit TJob(const TNetOptions& options) : Http(options) {}
    };
    std::mutex mutex_;
    std::vector<std::unique_ptr<TJob>> jobs_;
    bool closed_ = false;
};
// The program's one owner.
TNetJobs& NetJobs();

// Runs a job in the window TfrmDownload.
TStatus RunNetJob(QWidget* parent, const QString& info, THttpClient& http,
                  const std::function<TStatus(TProgress*)>& work);

// Runs `work` on a worker thread while the interface keeps handling events,
// calling `poll` every 50 ms (and once more at the end); its status.
TStatus RunOffThread(const std::function<TStatus()>& work, const std::function<void()>& poll);

} // namespace qdg::ui
