/*
 * Runs network work off the interface thread in two ways. TfrmDownload, through RunOffThread, runs
 * one job on a worker thread while a local event loop polls a TSharedProgress every 50 ms. This
 * keeps the window updating and its cancel button working until the worker ends. TNetJobs keeps
 * background jobs, each with its own client and thread, until CancelAndJoin cancels and joins
 * them; after that call no new job starts.
 */
#include "ui/net/NetTask.h"

#include "net/Http.h"
#include "ui/core/QtText.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

namespace qdg::ui {

void TSharedProgress::SetInfo(const std::string& info) {
    // The info string is not atomic, so writer and reader both take the mutex; the numbers are
    // atomics and need no lock.
    std::lock_guard lock(mutex_);
    info_ = info;
}

std::string TSharedProgress::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

TfrmDownload::TfrmDownload(QWidget* parent, const QString& info, THttpClient& http) : QDialog(parent), http_(http) {
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("文件下载"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(info, this);
    info_->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(info_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("pgbDownload"));
    bar_->setRange(0, 0); // busy until the size is known
    bar_->setMinimumWidth(360);
    layout->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(cancel_);
    layout->addLayout(row);
    connect(cancel_, &QPushButton::clicked, this, &TfrmDownload::Cancel);
}

void TfrmDownload::Cancel() {
    // Both the progress flag and the client are cancelled, so work that checks Cancelled stops,
    // and so does a transfer in progress.
    progress_.Cancel();
    http_.Cancel();
    // With the button disabled, Poll no longer replaces the cancel notice with the worker's
    // messages.
    cancel_->setEnabled(false);
    info_->setText(QStringLiteral("正在取消，请稍候 ..."));
}

void TfrmDownload::Poll() {
    const std::int64_t max = progress_.Max(), pos = progress_.GetPos();
    if (max > 0) {
        // Large byte counts are shown in kilobytes so that they fit the bar's int range.
        const int scale = max > (1 << 30) ? 1024 : 1;
        bar_->setRange(0, static_cast<int>(max / scale));
        bar_->setValue(static_cast<int>(std::min(pos, max) / scale));
    }
    if (const std::string info = progress_.Info(); !info.empty() && cancel_->isEnabled()) info_->setText(Q(info));
}

void TNetJobs::Start(const TNetOptions& options, std::function<void(THttpClient& http)> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return; // the program is ending: nothing new starts
    auto job = std::make_unique<TJob>(options);
    // The job is held on the heap, so the address the thread captures stays valid as the vector
    // grows.
    TJob* raw = job.get();
    raw->Thread = std::thread([raw, work = std::move(work)] { work(raw->Http); });
    jobs_.push_back(std::move(job));
}

void TNetJobs::CancelAndJoin() {
    std::vector<std::unique_ptr<TJob>> jobs;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // closed_ is set and the list taken in one locked step, so no job can be added afterwards.
        // Cancelling and joining happen outside the lock, and a second call finds an empty list.
        jobs.swap(jobs_);
    }
    for (const auto& job : jobs)
        job->Http.Cancel();
    for (const auto& job : jobs)
        if (job->Thread.joinable()) job->Thread.join();
}

TNetJobs& NetJobs() {
    // Function-local static: its destructor at exit also cancels and joins any jobs still held.
    static TNetJobs jobs;
    return jobs;
}

TStatus RunOffThread(const std::function<TStatus()>& work, const std::function<void()>& poll) {
    TStatus result;
    // result and done live on this frame; the worker is joined before returning, so its references
    // stay valid.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = work();
        done = true;
    });
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        poll();
        // The loop ends at the first tick that sees the worker done, so the call returns at most
        // about one 50 ms tick after the work finishes.
        if (done) loop.quit();
    });
    timer.start(50);
    loop.exec();
    timer.stop(); // what the caller shows next must not be overwritten by a late poll
    worker.join();
    return result;
}

TStatus TfrmDownload::Run(const std::function<TStatus(TProgress*)>& work) {
    // Cancellation is cleared before the run, so an earlier cancel on the shared client does not
    // stop this job. It is cleared again after, so later use of the client is not cancelled.
    http_.ResetCancel();
    show();
    const TStatus result = RunOffThread([&] { return work(&progress_); }, [this] { Poll(); });
    hide();
    http_.ResetCancel();
    return result;
}

TStatus RunNetJob(QWidget* parent, const QString& info, THttpClient& http,
                  const std::function<TStatus(TProgress*)>& work) {
    TfrmDownload window(parent, info, http);
    return window.Run(work);
}

} // namespace qdg::ui
