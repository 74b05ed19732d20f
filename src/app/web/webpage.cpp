/*
 * Turns a downloaded page's bytes into engine text. A charset named in the header's Content-Type
 * overrides what detectFormat finds in the bytes, except when a byte-order mark was found.
 */
#include "app/web/webpage.h"

#include <QByteArrayList>
#include <QStringDecoder>

#include "app/shell/enginetext.h"
#include "core/text/codec.h"

namespace lumetta::app {

namespace {

// "text/html; charset=GBK" -> "gbk"; empty when the header names no charset.
QByteArray headerCharset(const QByteArray& contentType) {
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (!trimmed.toLower().startsWith("charset=")) continue;
        QByteArray value = trimmed.mid(8).trimmed().toLower();
        // A quoted value loses its first and last characters: charset="utf-8" gives utf-8.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

}  // namespace

std::string webPageEngineText(const QByteArray& body, const QByteArray& contentType) {
    const std::string_view raw(body.constData(), static_cast<std::size_t>(body.size()));
    text::TextFormat format = text::detectFormat(raw, true);
    const QByteArray charset = headerCharset(contentType);
    if (!charset.isEmpty() && !format.byteOrderMark) {
        if (const auto known = text::encodingForCharset(charset.toStdString())) {
            format.encoding = *known;
        } else if (QStringDecoder decoder(charset.constData()); decoder.isValid()) {
            const QString decoded = decoder.decode(body);
            return toEngineText(withLineFeeds(decoded));
        }
    }
    return text::decodeText(raw, format);
}

}  // namespace lumetta::app
