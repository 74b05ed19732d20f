#pragma once
// The clipboard of a Wayland session through the compositor's data-control protocol
// (zwlr_data_control_manager_v1), which tells of every copy and takes a new selection whichever
// window has the focus. It keeps a connection of its own to the compositor, so it works
// whether Qt itself runs on Wayland or through XWayland.

#include <memory>

#include "app/clipboard/sessionclipboard.h"

namespace lumetta::app {

class WaylandClipboard : public SessionClipboard {
    Q_OBJECT
public:
    // Connects to the compositor that WAYLAND_DISPLAY names; null where there is none or it
    // offers no data-control protocol.
    static std::unique_ptr<WaylandClipboard> connect();
    // Whether the compositor offers the protocol; usable before a QApplication exists.
    static bool compositorOffersDataControl();

    ~WaylandClipboard() override;

    // The text of the last selection read to its end; reading happens in the background, and
    // changed() tells when it is done. A secret's text is never kept: empty.
    QString text() const override;
    bool holdsOwnText() const override;
    bool holdsSecret() const override;
    // Becomes the selection at once; text() holds it from now on.
    void putOwnText(const QString& text) override;

private:
    class Client;
    WaylandClipboard();

    std::unique_ptr<Client> m_client;
};

}  // namespace lumetta::app
