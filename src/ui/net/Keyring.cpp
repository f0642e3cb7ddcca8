/*
 * Stores member passwords in the desktop keyring through QtKeychain. Each asynchronous job becomes
 * a blocking call by spinning a local event loop until the job reports finished. Whether a keyring
 * answers is probed once and cached in the store. DesktopKeyring keeps a single store per process,
 * so the probe and its reason persist across dialogs.
 */
#include "ui/net/Keyring.h"

#include "ui/core/QtText.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace qdg::ui {

namespace {

const QString kService = QStringLiteral("qdg-purchase");

// Runs a job to its end.
QKeychain::Error Wait(QKeychain::Job& job) {
    // The job lives on the caller's stack, so QtKeychain must not delete it itself; error(),
    // errorString() and textData() are read after it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error();
}

} // namespace

bool TKeychainStore::Available(std::string& why) {
    if (checked_ < 0) {
        // A read of a key nobody stores tells whether a keyring answers at all.
        QKeychain::ReadPasswordJob probe(kService);
        probe.setKey(QStringLiteral("~probe"));
        const QKeychain::Error e = Wait(probe);
        // "Entry not found" still means a keyring answered. Any other error marks it unavailable,
        // and the cached reason is returned on every later call.
        checked_ = e == QKeychain::NoError || e == QKeychain::EntryNotFound ? 1 : 0;
        if (!checked_) why_ = "没有可用的密钥环服务（" + S(probe.errorString()) + "），无法保存密码";
    }
    why = why_;
    return checked_ == 1;
}

TStatus TKeychainStore::Save(const std::string& user, const std::string& secret) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(Q(user));
    job.setTextData(Q(secret));
    if (Wait(job) != QKeychain::NoError) return TStatus::Error("密码未能保存到密钥环：" + S(job.errorString()));
    return TStatus();
}

TStatus TKeychainStore::Load(const std::string& user, std::string& secret) {
    secret.clear();
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(Q(user));
    const QKeychain::Error e = Wait(job);
    // An absent entry is reported as NotFound, distinct from a failure, with secret left empty.
    if (e == QKeychain::EntryNotFound) return TStatus::NotFound("no remembered password");
    if (e != QKeychain::NoError) return TStatus::Error(S(job.errorString()));
    secret = S(job.textData());
    return TStatus();
}

TStatus TKeychainStore::Erase(const std::string& user) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(Q(user));
    const QKeychain::Error e = Wait(job);
    // Erasing an entry that is not there counts as success.
    if (e != QKeychain::NoError && e != QKeychain::EntryNotFound) return TStatus::Error(S(job.errorString()));
    return TStatus();
}

TSecretStore& DesktopKeyring() {
    static TKeychainStore store;
    return store;
}

} // namespace qdg::ui
