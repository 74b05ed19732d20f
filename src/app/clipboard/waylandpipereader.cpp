/*
 * Drains a non-blocking pipe without stalling the event loop: the notifier calls readAvailable
 * whenever data waits, each call appends up to sixteen chunks to m_bytes, and end of file or a
 * read error ends in finish, which hands the whole buffer to the done callback once. cancel,
 * finish and the destructor all go through closePipe, which disables the notifier before the
 * descriptor is closed and marks it -1 so a second close does nothing.
 */
#include "app/clipboard/waylandpipereader.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <QtDebug>
#include <utility>

namespace lumetta::app {

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

}  // namespace

WaylandPipeReader::WaylandPipeReader(int fd, Done done, QObject* parent)
    : QObject(parent), m_fd(fd), m_done(std::move(done)), m_notifier(fd, QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &WaylandPipeReader::readAvailable);
}

WaylandPipeReader::~WaylandPipeReader() {
    closePipe();
}

void WaylandPipeReader::cancel() {
    m_done = nullptr;
    closePipe();
}

void WaylandPipeReader::closePipe() {
    m_notifier.setEnabled(false);
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

void WaylandPipeReader::readAvailable() {
    // Reads only what is there now, so that other events get their turn during a long transfer.
    for (int round = 0; round < 16; ++round) {
        const qsizetype before = m_bytes.size();
        // Grows the buffer by a whole chunk to read into, then shrinks it back to what arrived; a
        // failed read (got -1) leaves its size as before.
        m_bytes.resize(before + kChunkBytes);
        const ssize_t got = read(m_fd, m_bytes.data() + before, kChunkBytes);
        m_bytes.resize(before + qMax<ssize_t>(got, 0));
        if (got > 0) continue;
        if (got == 0) return finish(true);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        qWarning("Clipboard: reading the copied data failed: %s", strerror(errno));
        return finish(false);
    }
}

void WaylandPipeReader::finish(bool ok) {
    closePipe();
    // Taken out first: the owner may cancel this reader inside `done`.
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done) done(ok, std::exchange(m_bytes, QByteArray()));
}

}  // namespace lumetta::app
