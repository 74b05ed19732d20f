/*
 * Routes every address through one function-local opener: openAddress calls it when one is set,
 * else QDesktopServices, and a guard swaps it in and puts it back.
 */
#include "app/platform/addressopener.h"

#include <QDesktopServices>
#include <utility>

namespace lumetta::platform {

namespace {

AddressOpener& installedOpener() {
    static AddressOpener opener;
    return opener;
}

}  // namespace

bool openAddress(const QUrl& address) {
    const AddressOpener& opener = installedOpener();
    return opener ? opener(address) : QDesktopServices::openUrl(address);
}

// std::exchange installs the new opener and keeps the replaced one, so nested guards restore in
// reverse order.
ScopedAddressOpener::ScopedAddressOpener(AddressOpener opener)
    : m_previous(std::exchange(installedOpener(), std::move(opener))) {}

ScopedAddressOpener::~ScopedAddressOpener() {
    installedOpener() = std::move(m_previous);
}

}  // namespace lumetta::platform
