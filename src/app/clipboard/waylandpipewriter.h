#pragma once
// Writes the program's own selection into a pipe that another client (or this program itself)
// reads, without ever blocking the event loop: the reader takes the data at its own pace.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

namespace lumetta::app {

class WaylandPipeWriter : public QObject {
public:
    // Writes `bytes` to the write end `fd` and closes it; the writer deletes itself when done,
    // or with `parent`, which closes the pipe early.
    static void start(int fd, const QByteArray& bytes, QObject* parent);
    ~WaylandPipeWriter() override;

private:
    WaylandPipeWriter(int fd, const QByteArray& bytes, QObject* parent);
    void writeAvailable();
    void finish();

    int m_fd;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    QSocketNotifier m_notifier;
};

}  // namespace lumetta::app
