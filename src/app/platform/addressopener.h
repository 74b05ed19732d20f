#pragma once
// Opening a file or a web address in the user's own application (text editor, browser).
// Everything that hands an address to the desktop goes through openAddress(), so that tests
// can put a recorder in place and no test ever starts a browser.

#include <QUrl>
#include <functional>

namespace lumetta::platform {

using AddressOpener = std::function<bool(const QUrl& address)>;

// Hands `address` to the desktop (QDesktopServices) or to the opener a test has installed.
// Fire and forget: returns whether the hand-over itself succeeded.
bool openAddress(const QUrl& address);

// Replaces the opener until the returned guard is destroyed; for tests.
class ScopedAddressOpener {
public:
    explicit ScopedAddressOpener(AddressOpener opener);
    ~ScopedAddressOpener();
    ScopedAddressOpener(const ScopedAddressOpener&) = delete;
    ScopedAddressOpener& operator=(const ScopedAddressOpener&) = delete;

private:
    AddressOpener m_previous;
};

}  // namespace lumetta::platform
