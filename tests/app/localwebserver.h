#pragma once
// A small HTTP server on 127.0.0.1 for the window tests: each path gets a fixed answer, and
// every request target (path and query, as sent) is kept so that a test can check it. No test
// reaches any other address.

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace lumetta::app::testing {

class LocalWebServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
    };

    LocalWebServer() {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("cannot listen on 127.0.0.1");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(socket);
        });
    }

    // Answers requests for `path` (the target without its query).
    void answer(const QByteArray& path, Answer answer) { m_answers.insert(path, answer); }

    QString address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> requests;  // the targets asked for, in order

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& received = m_received[socket];
            received += socket->readAll();
            if (!received.contains("\r\n\r\n")) return;
            const QList<QByteArray> requestLine =
                received.left(received.indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.value(1);
            m_received.remove(socket);
            requests << target;
            const QByteArray path =
                target.contains('?') ? target.left(target.indexOf('?')) : target;
            const Answer answer =
                m_answers.value(path, Answer{404, "text/html", "<title>404</title>"});
            socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                          " X\r\nContent-Type: " + answer.contentType +
                          "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + answer.body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_received;
};

// An address on 127.0.0.1 where nothing listens: the port of a server that has just closed.
inline QString unreachableAddress() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
}

}  // namespace lumetta::app::testing
