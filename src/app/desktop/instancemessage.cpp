/*
 * Converts instance messages to and from a single line of compact JSON holding a version, an
 * action name, an absolute file path only for "open", and an optional activation token.
 * serialiseInstanceMessage writes only the keys the action needs and ends the line with a newline;
 * parseInstanceMessage accepts just that shape, refusing anything longer than
 * kMaxInstanceMessageBytes, extra lines, unknown keys, another version or a misplaced file, and
 * returns either a message or the reason for refusing it. kActionNames is the one table both
 * directions of the name mapping read.
 */
#include "app/desktop/instancemessage.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace lumetta::app {

namespace {

constexpr int kVersion = 1;

// Each action has one row; an InstanceAction without a row here would make instanceActionName
// reach Q_UNREACHABLE.
const std::array<std::pair<InstanceAction, QLatin1String>, 4> kActionNames{{
    {InstanceAction::Show, QLatin1String("show")},
    {InstanceAction::Open, QLatin1String("open")},
    {InstanceAction::TypesetClipboard, QLatin1String("typeset-clipboard")},
    {InstanceAction::ToggleWindow, QLatin1String("toggle-window")},
}};

const QString kVersionKey = QStringLiteral("version");
const QString kActionKey = QStringLiteral("action");
const QString kFileKey = QStringLiteral("file");
const QString kTokenKey = QStringLiteral("activationToken");

ParsedInstanceMessage refused(const QString& error) {
    return {std::nullopt, error};
}

}  // namespace

QString instanceActionName(InstanceAction action) {
    for (const auto& [known, name] : kActionNames)
        if (known == action) return name;
    Q_UNREACHABLE();
    return {};
}

std::optional<InstanceAction> instanceActionFromName(const QString& name) {
    for (const auto& [action, known] : kActionNames)
        if (name == known) return action;
    return std::nullopt;
}

QByteArray serialiseInstanceMessage(const InstanceMessage& message) {
    QJsonObject object{{kVersionKey, kVersion}, {kActionKey, instanceActionName(message.action)}};
    if (message.action == InstanceAction::Open) object.insert(kFileKey, message.filePath);
    if (!message.activationToken.isEmpty()) object.insert(kTokenKey, message.activationToken);
    // Example: Show without a token becomes {"action":"show","version":1} and a newline, since
    // QJsonObject orders its keys by name.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

ParsedInstanceMessage parseInstanceMessage(const QByteArray& line) {
    if (line.size() > kMaxInstanceMessageBytes) return refused(QStringLiteral("too long"));
    // Only one trailing newline is dropped, so a line ending in two newlines fails the next check.
    const QByteArray json = line.endsWith('\n') ? line.chopped(1) : line;
    if (json.contains('\n')) return refused(QStringLiteral("more than one line"));
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &jsonError);
    if (jsonError.error != QJsonParseError::NoError)
        return refused(QStringLiteral("not JSON: ") + jsonError.errorString());
    if (!document.isObject()) return refused(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    for (const QString& key : object.keys())
        if (key != kVersionKey && key != kActionKey && key != kFileKey && key != kTokenKey)
            return refused(QStringLiteral("unknown key \"%1\"").arg(key));

    const QJsonValue version = object.value(kVersionKey);
    // JSON numbers parse as doubles, so 1 and 1.0 both pass, while a missing key or "1" as a
    // string fails.
    if (!version.isDouble() || version.toDouble() != kVersion)
        return refused(QStringLiteral("not version %1").arg(kVersion));
    const std::optional<InstanceAction> action =
        object.value(kActionKey).isString()
            ? instanceActionFromName(object.value(kActionKey).toString())
            : std::nullopt;
    if (!action) return refused(QStringLiteral("no known action"));

    InstanceMessage message{*action, {}, {}};
    const QJsonValue file = object.value(kFileKey);
    if (*action == InstanceAction::Open) {
        message.filePath = file.toString();
        if (!file.isString() || !QDir::isAbsolutePath(message.filePath) ||
            message.filePath.contains(QChar(0)))
            return refused(QStringLiteral("\"open\" without an absolute file name"));
    } else if (!file.isUndefined()) {
        return refused(QStringLiteral("a file name with \"%1\"").arg(instanceActionName(*action)));
    }
    const QJsonValue token = object.value(kTokenKey);
    // The token is optional; when it is absent, toString leaves activationToken empty, matching a
    // message serialised without one.
    if (!token.isUndefined() && !token.isString())
        return refused(QStringLiteral("an activation token that is not a text"));
    message.activationToken = token.toString();
    return {message, {}};
}

}  // namespace lumetta::app
