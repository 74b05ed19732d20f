#include "app/clipboard/waylandpipewriter.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <QtDebug>

namespace lumetta::app {

namespace {

// A reader that goes away before the end raises SIGPIPE, which would end the program. It is
// blocked around the write and a SIGPIPE the write raised is taken back, so that the write
// fails with EPIPE instead, without changing the signal's disposition for the whole program.
ssize_t writeWithoutSigpipe(int fd, const char* data, size_t size) {
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &sigpipe, &previous);

    const ssize_t written = write(fd, data, size);
    const int writeErrno = errno;
    if (written < 0 && writeErrno == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        sigtimedwait(&sigpipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeErrno;
    return written;
}

}  // namespace

void WaylandPipeWriter::start(int fd, const QByteArray& bytes, QObject* parent) {
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) < 0)
        qWarning("Clipboard: the paste's pipe stays blocking: %s", strerror(errno));
    new WaylandPipeWriter(fd, bytes, parent);
}

WaylandPipeWriter::WaylandPipeWriter(int fd, const QByteArray& bytes, QObject* parent)
    : QObject(parent), m_fd(fd), m_bytes(bytes), m_notifier(fd, QSocketNotifier::Write) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &WaylandPipeWriter::writeAvailable);
}

WaylandPipeWriter::~WaylandPipeWriter() {
    if (m_fd >= 0) close(m_fd);
}

void WaylandPipeWriter::writeAvailable() {
    while (m_written < m_bytes.size()) {
        const ssize_t written = writeWithoutSigpipe(m_fd, m_bytes.constData() + m_written,
                                                    size_t(m_bytes.size() - m_written));
        if (written > 0) {
            m_written += written;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        qWarning("Clipboard: the pasting program stopped reading after %lld of %lld bytes: %s",
                 static_cast<long long>(m_written), static_cast<long long>(m_bytes.size()),
                 strerror(errno));
        break;
    }
    finish();
}

void WaylandPipeWriter::finish() {
    m_notifier.setEnabled(false);
    close(m_fd);
    m_fd = -1;
    deleteLater();
}

}  // namespace lumetta::app
