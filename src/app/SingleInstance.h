#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace qdg::app {

// One running qdg per program folder: the first start listens under the
// instance name; a later start asks it to come to the front and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& name, QObject* parent = nullptr);

    // True when no other instance answered; this one now listens.
    bool IsFirst() const { return first_; }
    // Called in the first instance when a later start asks for it.
    std::function<void()> OnActivate;

private:
    QLocalServer* server_ = nullptr;
    bool first_ = false;
};

} // namespace qdg::app
