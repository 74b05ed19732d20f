#include "app/web/machineidentity.h"

#include <QFile>
#include <QMessageAuthenticationCode>

namespace lumetta::app {

namespace {

// Each value gets a key of its own, so that equal inputs give unrelated outputs and no output
// matches a hash of the raw id that another program might send.
QByteArray keyedHash(const QByteArray& value, const char* purpose) {
    return QMessageAuthenticationCode::hash(value, QByteArray("Lumetta ") + purpose,
                                            QCryptographicHash::Sha256);
}

std::string identificationText(const std::optional<QByteArray>& content, const char* purpose) {
    const QByteArray value = content ? content->trimmed() : QByteArray();
    if (value.isEmpty()) return {};
    return keyedHash(value, purpose).left(8).toHex().toUpper().toStdString();
}

}  // namespace

std::optional<QByteArray> readSystemFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // System identification files are a line long; a bound keeps a strange one from costing.
    return file.read(4096);
}

MachineIdentity readMachineIdentity(const SystemFileReader& read) {
    std::optional<QByteArray> machineId = read(QStringLiteral("/etc/machine-id"));
    if (!machineId || machineId->trimmed().isEmpty())
        machineId = read(QStringLiteral("/var/lib/dbus/machine-id"));

    MachineIdentity identity;
    if (machineId && !machineId->trimmed().isEmpty()) {
        const QByteArray hash = keyedHash(machineId->trimmed(), "machine number");
        for (int i = 0; i < 4; ++i)
            identity.machineNumber =
                (identity.machineNumber << 8) | static_cast<std::uint8_t>(hash[i]);
    }
    const QString dmi = QStringLiteral("/sys/class/dmi/id/");
    identity.identificationTexts = {
        identificationText(read(dmi + QStringLiteral("product_uuid")), "product uuid"),
        identificationText(read(dmi + QStringLiteral("board_serial")), "board serial"),
        identificationText(read(dmi + QStringLiteral("product_serial")), "product serial"),
        identificationText(machineId, "machine id"),
    };
    return identity;
}

}  // namespace lumetta::app
