/*
 * Reads a text file whole and writes one back. Reading detects the encoding and line breaks,
 * rejects binary data, and decodes into the editor's text, with any failure returned in
 * ReadText::error. Writing encodes the text in the given format and replaces the file atomically.
 */
#include "app/document/textfile.h"

#include <QFile>

#include "app/shell/enginetext.h"
#include "core/io/atomicfile.h"

namespace lumetta::app {

ReadText readTextFile(const QString& path) {
    ReadText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray raw = file.readAll();
    // A read that failed partway must not be decoded as if it were the whole file.
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    const std::string_view bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
    result.format = text::detectFormat(bytes);
    const bool utf16 = result.format.encoding == text::Encoding::Utf16LE ||
                       result.format.encoding == text::Encoding::Utf16BE;
    // UTF-16 text holds zero bytes in ordinary characters, so only other encodings treat one as
    // binary.
    if (!utf16 && raw.contains('\0')) {
        result.error = QStringLiteral("这不是文本文件（含有二进制数据）");
        return result;
    }
    result.text = fromEngineText(text::decodeText(bytes, result.format));
    return result;
}

QString writeTextFile(const QString& path, const QString& text, const text::TextFormat& format) {
    // Not QSaveFile: on a full disk its commit reports success and leaves an empty file.
    const std::string bytes = text::encodeOwnedText(toEngineText(text), format);
    std::string reason;
    return io::writeFileAtomically(QFile::encodeName(path).toStdString(), bytes, reason)
               ? QString()
               : QString::fromLocal8Bit(reason.c_str());
}

}  // namespace lumetta::app
