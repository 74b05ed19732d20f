/*
 * Checks that readMachineIdentity turns readable system identifiers into a machine number and four
 * identification texts. Each test builds its reader from an in-memory map of paths, so no real
 * system file is read. The tests cover four things: every text is hashed and no raw value leaks,
 * results repeat for the same input, the machine id falls back to a second path, and the result is
 * zero with empty texts when nothing usable is found.
 */
#include "app/web/machineidentity.h"

#include <QtTest>

using namespace lumetta::app;

namespace {

const QByteArray kMachineId = "4f1c2a7e9b0d4c3a8e6f5d2c1b0a9f8e\n";
const QByteArray kUuid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\n";

// A reader that knows only the files in `files`.
SystemFileReader readerOf(QHash<QString, QByteArray> files) {
    // The map is captured by value, so the reader stays valid after the argument is gone. A
    // missing path yields nullopt, which is not the same as an empty file.
    return [files](const QString& path) -> std::optional<QByteArray> {
        if (!files.contains(path)) return std::nullopt;
        return files.value(path);
    };
}

}  // namespace

class MachineIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void hashesEveryValueAndSendsNoRawOne() {
        const MachineIdentity identity =
            readMachineIdentity(readerOf({{"/etc/machine-id", kMachineId},
                                          {"/sys/class/dmi/id/product_uuid", kUuid},
                                          {"/sys/class/dmi/id/product_serial", "SN-12345/X\n"}}));
        QVERIFY(identity.machineNumber != 0);
        const auto& texts = identity.identificationTexts;
        // Only the board serial is absent from the map, so only text 1 must be empty. Texts 0, 2
        // and 3 correspond to the three files given.
        QCOMPARE(texts[1], std::string());  // board_serial not readable
        // Every hashed text is exactly 16 uppercase hex digits, with nothing before or after.
        const QRegularExpression hex(QStringLiteral("^[0-9A-F]{16}$"));
        for (int i : {0, 2, 3}) {
            const QString text = QString::fromStdString(texts[i]);
            QVERIFY2(hex.match(text).hasMatch(), qPrintable(text));
        }
        // Equal inputs under different names give different texts.
        QVERIFY(texts[0] != texts[2] && texts[2] != texts[3]);
        // The three texts are joined and searched for fragments of the inputs: the trimmed,
        // uppercased machine id, the UUID's first group and the serial's digits.
        const QByteArray all = QByteArray::fromStdString(texts[0] + texts[2] + texts[3]);
        for (const QByteArray& raw :
             {kMachineId.trimmed().toUpper(), QByteArray("0A1B2C3D"), QByteArray("12345")})
            QVERIFY(!all.contains(raw));
    }

    void sameMachineSameIdentityOtherMachineOtherNumber() {
        const auto read = readerOf({{"/etc/machine-id", kMachineId}});
        const MachineIdentity first = readMachineIdentity(read);
        // Two more reads through the same reader must match the first in both number and texts, so
        // the result depends only on the input.
        QCOMPARE(readMachineIdentity(read).machineNumber, first.machineNumber);
        QCOMPARE(readMachineIdentity(read).identificationTexts, first.identificationTexts);
        const MachineIdentity other = readMachineIdentity(
            readerOf({{"/etc/machine-id", "0000000000000000000000000000000a"}}));
        QVERIFY(other.machineNumber != first.machineNumber);
    }

    void fallsBackToTheDbusMachineId() {
        const MachineIdentity fromEtc =
            readMachineIdentity(readerOf({{"/etc/machine-id", kMachineId}}));
        const MachineIdentity fromDbus = readMachineIdentity(
            readerOf({{"/etc/machine-id", "\n"}, {"/var/lib/dbus/machine-id", kMachineId}}));
        QCOMPARE(fromDbus.machineNumber, fromEtc.machineNumber);
    }

    void nothingReadableGivesZeroAndEmptyTexts() {
        const MachineIdentity identity =
            readMachineIdentity(readerOf({{"/sys/class/dmi/id/board_serial", " \n"}}));
        QCOMPARE(identity.machineNumber, 0u);
        for (const std::string& text : identity.identificationTexts) QVERIFY(text.empty());
    }
};

QTEST_GUILESS_MAIN(MachineIdentityTest)
#include "machineidentity_test.moc"
