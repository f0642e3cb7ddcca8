#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace qdg::app {

TSingleInstance::TSingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            // Another instance runs: ask it to show itself and wait for its answer.
            probe.write("1");
            probe.waitForBytesWritten(500);
            probe.waitForReadyRead(2000);
            return;
        }
    }
    // Nobody answered: a name left by a crashed run is taken over.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    first_ = server_->listen(name);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                if (peer->readAll().startsWith('1')) {
                    if (OnActivate) OnActivate();
                    peer->write("2");
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

} // namespace qdg::app
