/*
 * Chooses the decoding format for an input and re-encodes the engine's output pieces. In the exact
 * byte mode (Gbk) there is no format: the GB18030 bytes pass through undecoded and are converted
 * to UTF-8 at most. Otherwise a detected or forced format is decoded, and the output takes that
 * format or the one --output-encoding names.
 */
#include "encodingchoice.h"

#include <utility>

namespace lumetta::cli {

std::optional<text::TextFormat> inputFormat(std::string_view raw, InputEncoding encoding,
                                            bool webPage,
                                            const parallel::Concurrency& concurrency) {
    if (encoding == InputEncoding::Gbk) return std::nullopt;
    text::TextFormat format = text::detectFormat(raw, webPage, concurrency);
    // Gbk has already returned above, so any encoding other than Utf8 forces Gb18030. For Auto the
    // value is unused.
    const text::Encoding forced =
        encoding == InputEncoding::Utf8 ? text::Encoding::Utf8 : text::Encoding::Gb18030;
    if (encoding != InputEncoding::Auto && format.encoding != forced) {
        // A byte-order mark belongs to the detected encoding; the forced one has none.
        format = {forced, false, format.crLf};
    }
    return format;
}

parallel::TextPieces encodeOutput(parallel::TextPieces&& result,
                                  const std::optional<text::TextFormat>& format,
                                  OutputEncoding encoding, bool toTerminal,
                                  const parallel::Concurrency& concurrency) {
    // With Same, a terminal still gets UTF-8, so output in the input's own encoding is never shown
    // on a terminal.
    if (encoding == OutputEncoding::Same && toTerminal) encoding = OutputEncoding::Utf8;

    // Without a format the pieces are already GB18030 bytes. Same and Gb18030 leave them
    // untouched, and only Utf8 converts them.
    if (!format) {
        if (encoding == OutputEncoding::Utf8)
            for (std::string& piece : result) piece = text::gb18030ToUtf8(piece, concurrency);
        return std::move(result);
    }

    text::TextFormat target = *format;
    if (encoding == OutputEncoding::Utf8) {
        // A UTF-8 byte-order mark is written only when the input was UTF-8 with a mark and the
        // output is not a terminal. A GB18030 input converted to UTF-8 gets no mark.
        const bool keepMark =
            format->encoding == text::Encoding::Utf8 && format->byteOrderMark && !toTerminal;
        target = {text::Encoding::Utf8, keepMark, format->crLf};
    } else if (encoding == OutputEncoding::Gb18030) {
        target = {text::Encoding::Gb18030, false, format->crLf};
    }
    for (std::string& piece : result) {
        piece = text::encodeOwnedText(std::move(piece), target, concurrency);
        // After the first piece the mark is cleared, so it appears once at the start of the whole
        // output.
        target.byteOrderMark = false;
    }
    return std::move(result);
}

}  // namespace lumetta::cli
