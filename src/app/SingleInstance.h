#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace qdg::app {

// One running qdg per program folder and user: the first start listens under
// the instance name; a later start asks it to come to the front, hands it the
// file it was given (an absolute path; empty: none) and ends. Only the same
// user can connect.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    TSingleInstance(const QString& name, const QString& file, QObject* parent = nullptr);

    // True when no other instance answered; this one now listens.
    bool IsFirst() const { return first_; }
    // Called in the first instance when a later start asks for it, with the file it handed over.
    std::function<void(const QString& file)> OnActivate;

    // The message a later start sends, and what the first reads of it (false:
    // not a whole message yet). Kept apart for the tests.
    static QByteArray Message(const QString& file);
    static bool ReadMessage(const QByteArray& bytes, QString& file);

private:
    QLocalServer* server_ = nullptr;
    bool first_ = false;
};

} // namespace qdg::app
