#include "engine/scriptconversion.h"

#include <opencc/opencc.h>

#include <cstddef>
#include <exception>
#include <memory>

#include "text/codec.h"
#include "text/gb18030.h"

namespace lumetta::engine {

namespace {

// Texts are converted a piece of about this many bytes at a time, so that the UTF-8 copies
// and the converter's own working memory stay small for a text of any size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// A converter that cannot be loaded (its configuration files missing) leaves texts unchanged.
std::unique_ptr<const opencc::SimpleConverter> loadConverter(const char* configName) {
    try {
        return std::make_unique<const opencc::SimpleConverter>(configName);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const opencc::SimpleConverter* traditionalConverter() {
    static const auto converter = loadConverter("s2t.json");
    return converter.get();
}

const opencc::SimpleConverter* simplifiedConverter() {
    static const auto converter = loadConverter("t2s.json");
    return converter.get();
}

// Where the piece that starts at `start` ends: after the first line break past the size
// limit; on a very long line after the first byte that can stand between words (a space, a
// punctuation mark, a control character); else at the end of the text.
std::size_t pieceEnd(std::string_view text, std::size_t start) {
    if (text.size() - start <= kPieceBytes) return text.size();
    const std::size_t limit = start + kPieceBytes;
    const std::size_t lineBreak = text.find('\n', limit);
    if (lineBreak != std::string_view::npos && lineBreak - limit < kPieceBytes) {
        return lineBreak + 1;
    }
    for (std::size_t pos = limit; pos < text.size(); ++pos) {
        if (text::isSynchronisingByte(static_cast<unsigned char>(text[pos]))) return pos + 1;
    }
    return text.size();
}

// The converter reads its input as a C string, so each NUL byte is kept out of it.
void appendConverted(std::string& out, const opencc::SimpleConverter& converter,
                     std::string_view utf8) {
    while (true) {
        const std::size_t nul = utf8.find('\0');
        const std::string_view part = utf8.substr(0, nul);
        if (!part.empty()) {
            out.append(text::utf8ToGb18030(converter.Convert(part.data(), part.size())));
        }
        if (nul == std::string_view::npos) return;
        out.push_back('\0');
        utf8.remove_prefix(nul + 1);
    }
}

std::string convertScript(std::string_view text, const opencc::SimpleConverter* converter) {
    if (converter == nullptr) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = pieceEnd(text, start);
        for (const text::Utf8Piece& piece :
             text::gb18030ToUtf8Pieces(text.substr(start, end - start))) {
            appendConverted(out, *converter, piece.utf8);
            out.append(piece.strayBytes);
        }
        start = end;
    }
    return out;
}

}  // namespace

bool scriptConversionAvailable() {
    return traditionalConverter() != nullptr && simplifiedConverter() != nullptr;
}

std::string convertToTraditional(std::string_view text) {
    return convertScript(text, traditionalConverter());
}

std::string convertToSimplified(std::string_view text) {
    return convertScript(text, simplifiedConverter());
}

}  // namespace lumetta::engine
