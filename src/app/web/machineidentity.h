#pragma once
// The machine number and the four hardware identification texts of the news request. They
// tell one installation from another and nothing more: every value is a keyed SHA-256 hash
// of what the system reports, never the raw machine id or a serial number.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumetta::app {

// A small system file's content; nothing when it cannot be read (the DMI serials are readable
// by root only on most systems). Tests pass readers of their own.
using SystemFileReader = std::function<std::optional<QByteArray>(const QString& path)>;
std::optional<QByteArray> readSystemFile(const QString& path);

struct MachineIdentity {
    std::uint32_t machineNumber = 0;  // 0 when the system has no machine id
    // In this order: from /sys/class/dmi/id/product_uuid, board_serial, product_serial and
    // from the machine id; 16 upper-case hexadecimal digits each, empty where the system
    // reports nothing.
    std::array<std::string, 4> identificationTexts;
};

// Reads the machine id (/etc/machine-id, else /var/lib/dbus/machine-id) and the DMI texts
// through `read`, and hashes them.
MachineIdentity readMachineIdentity(const SystemFileReader& read = readSystemFile);

}  // namespace lumetta::app
