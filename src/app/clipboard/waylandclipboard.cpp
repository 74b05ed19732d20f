/*
 * Watches and writes the seat's clipboard through the wlr data-control protocol, on a Wayland
 * connection of its own that is separate from Qt's. connect() scans the registry, binds a seat and
 * the manager, and hands them to a Client, which owns the display and drives it from socket
 * notifiers in Qt's event loop. Each selection the compositor announces is read through a pipe,
 * the password hint before the text, and ends in finishRead, which stores the text, secret and own
 * flags and emits changed(). putOwnText offers a new source under every text type plus the own
 * format, and answers the compositor's send requests with pipe writers.
 */
#include "app/clipboard/waylandclipboard.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QSocketNotifier>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/clipboard/clipboardformats.h"
#include "app/clipboard/waylandpipereader.h"
#include "app/clipboard/waylandpipewriter.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace lumetta::app {

namespace {

// The text types, most wanted first. Wayland programs write UTF-8 under each of them, the X11
// names included (XWayland converts), so each is read and written as UTF-8.
const QStringList kTextTypes = {QStringLiteral("text/plain;charset=utf-8"),
                                QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"),
                                QStringLiteral("TEXT"), QStringLiteral("STRING")};

// Version 2 adds only the primary selection, which the program leaves alone.
constexpr uint32_t kDataControlVersion = 1;

// Lets a unique_ptr close the connection on every early return of connect(), and later as the
// Client's member.
struct DisplayDisconnect {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
using DisplayHandle = std::unique_ptr<wl_display, DisplayDisconnect>;

// What the registry tells: whether the compositor offers data control, and, when asked to
// bind, the first seat and the manager.
struct RegistryScan {
    // Left false by compositorOffersDataControl, which only looks and binds nothing.
    bool bind = false;
    bool offersDataControl = false;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
};

// Called for each global during the roundtrip. Only the first manager and the first seat are
// bound, because of the null checks. The version is capped: a compositor announcing version 2 is
// bound at 1.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* scan = static_cast<RegistryScan*>(data);
    if (strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        scan->offersDataControl = true;
        if (scan->bind && !scan->manager)
            scan->manager = static_cast<zwlr_data_control_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface,
                                 std::min(version, kDataControlVersion)));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && scan->bind && !scan->seat) {
        // Version 1 is enough, since the seat is only handed to get_data_device.
        scan->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

// Reads the registry's globals with one roundtrip; false when the connection fails.
bool scanRegistry(wl_display* display, RegistryScan& scan) {
    // The listener's data is the caller's scan, filled during the roundtrip; the registry is
    // destroyed before returning, so no later global reaches the scan.
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &scan);
    // A negative result means a failed connection; connect() then prints errno.
    const bool ok = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    return ok;
}

// A selection another client (or this program) offers, with the types it lists.
struct Offer {
    // Registers itself as the listener's data, so each offer event appends a type; the Offer must
    // not move while its proxy lives, which holding it through unique_ptr keeps.
    explicit Offer(zwlr_data_control_offer_v1* offer);
    ~Offer() { zwlr_data_control_offer_v1_destroy(proxy); }

    zwlr_data_control_offer_v1* const proxy;
    QStringList types;
};

void onOfferType(void* data, zwlr_data_control_offer_v1*, const char* mimeType) {
    static_cast<Offer*>(data)->types.append(QString::fromUtf8(mimeType));
}

const zwlr_data_control_offer_v1_listener kOfferListener = {onOfferType};

Offer::Offer(zwlr_data_control_offer_v1* offer) : proxy(offer) {
    zwlr_data_control_offer_v1_add_listener(proxy, &kOfferListener, this);
}

}  // namespace

// Holds the connection and all the clipboard state behind WaylandClipboard; its three public
// fields are what the owner's accessors return.
class WaylandClipboard::Client {
public:
    Client(WaylandClipboard& owner, DisplayHandle display, const RegistryScan& globals);
    ~Client();

    // The last selection's text as read, or the text just put by putOwnText; empty for a secret, a
    // selection without a text type, or a failed read.
    QString m_text;
    bool m_ownText = false;
    bool m_secret = false;

    void putOwnText(const QString& text);

private:
    // The program's own selection, alive until another one replaces it.
    struct OwnSource {
        // Lets the static source listener reach the Client. Each OwnSource lives on the heap, so
        // the listener's data pointer stays valid while m_ownSources grows.
        Client* client;
        zwlr_data_control_source_v1* proxy;
        QByteArray utf8;
    };

    static const zwlr_data_control_device_v1_listener kDeviceListener;
    static const zwlr_data_control_source_v1_listener kSourceListener;

    void dispatch();
    void flush();
    void lose();

    void introduce(zwlr_data_control_offer_v1* offer);
    void select(zwlr_data_control_offer_v1* offer);
    void readText();
    void receive(const QString& type, WaylandPipeReader::Done done);
    void dropReader();
    void finishRead(const QString& text, bool secret);

    void send(OwnSource& source, const char* mimeType, int fd);
    void cancel(OwnSource& source);

    WaylandClipboard& m_owner;
    DisplayHandle m_display;
    wl_seat* const m_seat;
    zwlr_data_control_manager_v1* const m_manager;
    zwlr_data_control_device_v1* m_device = nullptr;
    std::unique_ptr<Offer> m_introduced;    // announced, its selection event still to come
    std::unique_ptr<Offer> m_selection;     // the seat's selection now
    WaylandPipeReader* m_reader = nullptr;  // reading m_selection
    // Kept until the compositor cancels them, since it may ask for their data at any time before.
    std::vector<std::unique_ptr<OwnSource>> m_ownSources;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    // Once set, dispatching, flushing and putOwnText do nothing more.
    bool m_lost = false;
};

const zwlr_data_control_device_v1_listener WaylandClipboard::Client::kDeviceListener = {
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        static_cast<Client*>(data)->introduce(offer);
    },
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        static_cast<Client*>(data)->select(offer);
    },
    [](void* data, zwlr_data_control_device_v1*) {
        qWarning("Clipboard: the compositor ended the data-control device");
        static_cast<Client*>(data)->lose();
    },
    // Only sent from version 2 on, which is not bound.
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
};

const zwlr_data_control_source_v1_listener WaylandClipboard::Client::kSourceListener = {
    [](void* data, zwlr_data_control_source_v1*, const char* mimeType, int32_t fd) {
        auto* source = static_cast<OwnSource*>(data);
        source->client->send(*source, mimeType, fd);
    },
    [](void* data, zwlr_data_control_source_v1*) {
        auto* source = static_cast<OwnSource*>(data);
        source->client->cancel(*source);
    },
};

// Both notifiers watch the display's one socket. m_display is declared before them, so it already
// holds the connection when they take its fd.
WaylandClipboard::Client::Client(WaylandClipboard& owner, DisplayHandle display,
                                 const RegistryScan& globals)
    : m_owner(owner),
      m_display(std::move(display)),
      m_seat(globals.seat),
      m_manager(globals.manager),
      m_readable(wl_display_get_fd(m_display.get()), QSocketNotifier::Read),
      m_writable(wl_display_get_fd(m_display.get()), QSocketNotifier::Write) {
    m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
    zwlr_data_control_device_v1_add_listener(m_device, &kDeviceListener, this);
    // The write notifier is switched on only while a flush left data unsent, since an enabled one
    // fires as long as the socket is writable.
    m_writable.setEnabled(false);
    // The owner is the connections' context, so they end when the WaylandClipboard is destroyed.
    QObject::connect(&m_readable, &QSocketNotifier::activated, &m_owner, [this] { dispatch(); });
    QObject::connect(&m_writable, &QSocketNotifier::activated, &m_owner, [this] { flush(); });
    // The roundtrip may have queued events that no notifier will announce.
    if (wl_display_dispatch_pending(m_display.get()) < 0)
        lose();
    else
        flush();
}

// Every proxy is destroyed in this body, before m_display's deleter disconnects after it; the
// final flush sends the destroy requests unless the connection is already lost.
WaylandClipboard::Client::~Client() {
    dropReader();
    m_introduced.reset();
    m_selection.reset();
    for (const std::unique_ptr<OwnSource>& source : m_ownSources)
        zwlr_data_control_source_v1_destroy(source->proxy);
    zwlr_data_control_device_v1_destroy(m_device);
    zwlr_data_control_manager_v1_destroy(m_manager);
    wl_seat_destroy(m_seat);
    if (!m_lost) wl_display_flush(m_display.get());
}

// Follows libwayland's prepare_read order: queued events are dispatched until prepare_read
// succeeds, then the socket is read, the new events are dispatched, and the requests they caused
// are flushed. Any negative result marks the connection lost.
void WaylandClipboard::Client::dispatch() {
    if (m_lost) return;
    wl_display* display = m_display.get();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) return lose();
    }
    // The socket is readable, so this reads without waiting.
    if (wl_display_read_events(display) < 0) return lose();
    if (wl_display_dispatch_pending(display) < 0) return lose();
    flush();
}

void WaylandClipboard::Client::flush() {
    if (m_lost) return;
    // Everything buffered has been sent, so writability need not be watched any more.
    if (wl_display_flush(m_display.get()) >= 0) {
        m_writable.setEnabled(false);
    } else if (errno == EAGAIN) {
        // The socket's buffer is full: the rest goes when the compositor has read some.
        m_writable.setEnabled(true);
    } else {
        lose();
    }
}

void WaylandClipboard::Client::lose() {
    if (m_lost) return;
    // The display's own error comes first; zero means a system call failed, and errno is used
    // instead.
    const int error = wl_display_get_error(m_display.get());
    qWarning(
        "Clipboard: the connection to the Wayland compositor is lost (%s); the clipboard "
        "is no longer watched",
        strerror(error != 0 ? error : errno));
    m_lost = true;
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    // A pending read is abandoned, and the last text stays as it was.
    dropReader();
}

// A newer data_offer replaces one that was announced but never selected; Offer's destructor
// destroys that one's proxy.
void WaylandClipboard::Client::introduce(zwlr_data_control_offer_v1* offer) {
    m_introduced = std::make_unique<Offer>(offer);
}

void WaylandClipboard::Client::select(zwlr_data_control_offer_v1* offer) {
    // A newer selection wins over the one still being read.
    dropReader();
    m_selection.reset();
    // A null offer means an empty clipboard: text() becomes empty, and changed() is still emitted.
    if (!offer) return finishRead(QString(), false);
    if (!m_introduced || m_introduced->proxy != offer) {
        qWarning("Clipboard: the compositor selected an offer it never introduced");
        return finishRead(QString(), false);
    }
    // m_introduced stays empty until the next data_offer.
    m_selection = std::move(m_introduced);

    if (!m_selection->types.contains(kPasswordManagerHintFormat)) return readText();
    // The hint first, so that a secret's text is never even read.
    receive(kPasswordManagerHintFormat, [this](bool ok, const QByteArray& hint) {
        // A failed hint read is not taken for a secret, and the text is read then.
        if (ok && isSecretHint(hint)) return finishRead(QString(), true);
        readText();
    });
}

void WaylandClipboard::Client::readText() {
    // Picks the first type in kTextTypes' order that the offer lists, not in the offer's order: an
    // offer of UTF8_STRING and text/plain is read as text/plain.
    const auto type = std::find_if(kTextTypes.begin(), kTextTypes.end(), [this](const QString& t) {
        return m_selection->types.contains(t);
    });
    if (type == kTextTypes.end()) return finishRead(QString(), false);
    receive(*type, [this](bool ok, const QByteArray& utf8) {
        // A failed read still emits changed(), with an empty text.
        finishRead(ok ? QString::fromUtf8(utf8) : QString(), false);
    });
}

// Opens a pipe, asks the selection's source to write the type into it, and gives the read end to a
// WaylandPipeReader that calls done with the bytes; when the pipe cannot be set up, done is called
// at once with false.
void WaylandClipboard::Client::receive(const QString& type, WaylandPipeReader::Done done) {
    dropReader();
    // Only the read end is non-blocking: the source writes to the other end as it likes.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) < 0) {
        qWarning("Clipboard: no pipe to read the selection through: %s", strerror(errno));
        done(false, QByteArray());
        return;
    }
    if (fcntl(fds[0], F_SETFL, O_NONBLOCK) < 0) {
        qWarning("Clipboard: the selection's pipe stays blocking: %s", strerror(errno));
        close(fds[0]);
        close(fds[1]);
        done(false, QByteArray());
        return;
    }
    zwlr_data_control_offer_v1_receive(m_selection->proxy, type.toUtf8().constData(), fds[1]);
    // The request holds a duplicate of the write end; the source's copy alone must keep the
    // pipe open, else the end of file never comes.
    close(fds[1]);
    m_reader = new WaylandPipeReader(fds[0], std::move(done), &m_owner);
    // The receive request is sent now rather than at the next dispatch, so that the source learns
    // of it at once.
    flush();
}

void WaylandClipboard::Client::dropReader() {
    if (!m_reader) return;
    m_reader->cancel();
    // The reader may be calling back right now.
    m_reader->deleteLater();
    m_reader = nullptr;
}

void WaylandClipboard::Client::finishRead(const QString& text, bool secret) {
    dropReader();
    m_text = text;
    m_secret = secret;
    // The own mark comes from the selection's listed types, not from the read, so it holds even
    // when the text could not be read.
    m_ownText = m_selection && m_selection->types.contains(kOwnWriteFormat);
    emit m_owner.changed();
}

void WaylandClipboard::Client::putOwnText(const QString& text) {
    if (m_lost) {
        qWarning(
            "Clipboard: the text cannot go onto the clipboard: no connection to the "
            "Wayland compositor");
        return;
    }
    // The text is encoded to UTF-8 once here and sent for whichever text type the compositor asks
    // for.
    auto source = std::make_unique<OwnSource>(
        OwnSource{this, zwlr_data_control_manager_v1_create_data_source(m_manager), text.toUtf8()});
    zwlr_data_control_source_v1_add_listener(source->proxy, &kSourceListener, source.get());
    for (const QString& type : kTextTypes)
        zwlr_data_control_source_v1_offer(source->proxy, type.toUtf8().constData());
    zwlr_data_control_source_v1_offer(source->proxy, kOwnWriteFormat.toUtf8().constData());
    // Makes this source the seat's selection; a source that is later replaced gets the cancelled
    // event, which cancel() handles.
    zwlr_data_control_device_v1_set_selection(m_device, source->proxy);
    m_ownSources.push_back(std::move(source));
    flush();

    // The compositor's selection event follows and reads the text back; until then, a selection
    // still being read must not overwrite it.
    dropReader();
    // Set at once, so a text() straight after this call already answers with the new text.
    m_text = text;
    m_ownText = true;
    m_secret = false;
}

// Called for each send event: the own format gets the mark's value, and every other type gets the
// text's UTF-8.
void WaylandClipboard::Client::send(OwnSource& source, const char* mimeType, int fd) {
    if (QString::fromUtf8(mimeType) == kOwnWriteFormat)
        WaylandPipeWriter::start(fd, QByteArrayLiteral("1"), &m_owner);
    else
        WaylandPipeWriter::start(fd, source.utf8, &m_owner);
}

void WaylandClipboard::Client::cancel(OwnSource& source) {
    // Erasing frees the OwnSource, so `source` must not be used after this.
    zwlr_data_control_source_v1_destroy(source.proxy);
    std::erase_if(m_ownSources, [&source](const std::unique_ptr<OwnSource>& own) {
        return own.get() == &source;
    });
}

// Returns null, so that sessionClipboard falls back to Qt's clipboard, when no display connects,
// the roundtrip fails, or no seat or manager was bound; a half-bound proxy is destroyed here while
// the display still lives.
std::unique_ptr<WaylandClipboard> WaylandClipboard::connect() {
    DisplayHandle display(wl_display_connect(nullptr));
    if (!display) {
        qWarning("Clipboard: no connection to the Wayland compositor: %s", strerror(errno));
        return nullptr;
    }
    RegistryScan globals;
    globals.bind = true;
    const bool scanned = scanRegistry(display.get(), globals);
    if (!scanned || !globals.seat || !globals.manager) {
        if (!scanned)
            qWarning("Clipboard: the Wayland compositor did not answer: %s", strerror(errno));
        else
            qInfo("Clipboard: the Wayland compositor offers no data-control clipboard with a seat");
        if (globals.seat) wl_seat_destroy(globals.seat);
        if (globals.manager) zwlr_data_control_manager_v1_destroy(globals.manager);
        return nullptr;
    }
    // The Client keeps a reference to the clipboard, so the clipboard is made first; it owns the
    // Client and so outlives it.
    std::unique_ptr<WaylandClipboard> clipboard(new WaylandClipboard);
    clipboard->m_client = std::make_unique<Client>(*clipboard, std::move(display), globals);
    return clipboard;
}

// Connects only to look: nothing is bound, and the connection closes on return.
bool WaylandClipboard::compositorOffersDataControl() {
    DisplayHandle display(wl_display_connect(nullptr));
    if (!display) return false;
    RegistryScan scan;
    return scanRegistry(display.get(), scan) && scan.offersDataControl;
}

WaylandClipboard::WaylandClipboard() = default;

WaylandClipboard::~WaylandClipboard() = default;

// These accessors rely on a Client, which connect() sets before it hands out the clipboard.
QString WaylandClipboard::text() const {
    return m_client->m_text;
}

bool WaylandClipboard::holdsOwnText() const {
    return m_client->m_ownText;
}

bool WaylandClipboard::holdsSecret() const {
    return m_client->m_secret;
}

void WaylandClipboard::putOwnText(const QString& text) {
    m_client->putOwnText(text);
}

}  // namespace lumetta::app
