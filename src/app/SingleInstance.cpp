#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

namespace qdg::app {

// "1", a tab and the file (UTF-8) when there is one, then a line end.
QByteArray TSingleInstance::Message(const QString& file) {
    QByteArray m("1");
    if (!file.isEmpty()) m += '\t' + file.toUtf8();
    return m + '\n';
}

bool TSingleInstance::ReadMessage(const QByteArray& bytes, QString& file) {
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0 || !bytes.startsWith('1')) return false;
    const QByteArray line = bytes.left(end);
    file = line.size() > 2 && line[1] == '\t' ? QString::fromUtf8(line.mid(2)) : QString();
    return true;
}

TSingleInstance::TSingleInstance(const QString& name, const QString& file, QObject* parent) : QObject(parent) {
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            // Another instance runs: ask it to show itself (with the file) and wait for its answer.
            probe.write(Message(file));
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
                // A message may come in pieces: it is whole at its line end.
                QByteArray bytes = peer->property("qdgPending").toByteArray() + peer->readAll();
                QString handed;
                if (!ReadMessage(bytes, handed)) {
                    if (bytes.size() > 65536)
                        peer->disconnectFromServer();
                    else
                        peer->setProperty("qdgPending", bytes);
                    return;
                }
                peer->write("2");
                peer->flush();
                peer->disconnectFromServer();
                if (OnActivate) OnActivate(handed);
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

} // namespace qdg::app
