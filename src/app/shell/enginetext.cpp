/*
 * Converts between Qt's text (UTF-16, LF line ends) and the engine's (GB18030 bytes, CR LF line
 * ends), changing line ends on the UTF-8 side of each conversion; withLineFeeds changes only the
 * line ends.
 */
#include "app/shell/enginetext.h"

#include "core/text/codec.h"
#include "core/text/textprimitives.h"

namespace lumetta::app {

std::string toEngineText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return text::utf8ToGb18030(
        text::replaceAll(std::string_view(utf8.constData(), utf8.size()), "\n", text::kCrLf));
}

QString fromEngineText(std::string_view engineText) {
    const std::string utf8 = text::replaceAll(text::gb18030ToUtf8(engineText), text::kCrLf, "\n");
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString withLineFeeds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace lumetta::app
