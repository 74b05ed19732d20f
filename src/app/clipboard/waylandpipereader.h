#pragma once
// Reads what another client writes into a pipe, up to the end of file, without ever blocking
// the event loop: a copied text may be many megabytes, and the writer may even be this
// program's own event loop answering a request for its own selection.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace lumetta::app {

class WaylandPipeReader : public QObject {
public:
    // `bytes` holds everything read; `ok` is false when reading failed (already logged).
    using Done = std::function<void(bool ok, const QByteArray& bytes)>;

    // Takes the read end `fd` (non-blocking) and calls `done` once, from the event loop. Inside
    // `done` the owner may drop the reader only with deleteLater().
    WaylandPipeReader(int fd, Done done, QObject* parent);
    ~WaylandPipeReader() override;

    // Closes the pipe now; `done` is not called.
    void cancel();

private:
    void readAvailable();
    void finish(bool ok);
    void closePipe();

    int m_fd;
    Done m_done;
    QByteArray m_bytes;
    QSocketNotifier m_notifier;
};

}  // namespace lumetta::app
