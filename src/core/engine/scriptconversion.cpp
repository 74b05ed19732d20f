#include "core/engine/scriptconversion.h"

#include <dlfcn.h>
#include <opencc/opencc.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/text/codec.h"
#include "core/text/gb18030.h"

namespace lumetta::engine {

namespace {

// Texts are converted a piece of about this many bytes at a time, so that the UTF-8 copies
// and the converter's own working memory stay small for a text of any size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// OpenCC's C interface, opened at run time on the first script conversion: loading it and its
// dictionaries' libraries costs every start of the program a few milliseconds, and most runs
// never convert scripts.
class ConverterLibrary {
public:
    ConverterLibrary() {
        m_handle = dlopen(LUMETTA_OPENCC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr) return;
        open = symbol<decltype(&opencc_open)>("opencc_open");
        close = symbol<decltype(&opencc_close)>("opencc_close");
        convert = symbol<decltype(&opencc_convert_utf8)>("opencc_convert_utf8");
        release = symbol<decltype(&opencc_convert_utf8_free)>("opencc_convert_utf8_free");
        error = symbol<decltype(&opencc_error)>("opencc_error");
    }
    ConverterLibrary(const ConverterLibrary&) = delete;
    ConverterLibrary& operator=(const ConverterLibrary&) = delete;

    bool loaded() const {
        return open != nullptr && close != nullptr && convert != nullptr && release != nullptr &&
               error != nullptr;
    }

    decltype(&opencc_open) open = nullptr;
    decltype(&opencc_close) close = nullptr;
    decltype(&opencc_convert_utf8) convert = nullptr;
    decltype(&opencc_convert_utf8_free) release = nullptr;
    decltype(&opencc_error) error = nullptr;

private:
    template <typename Function>
    Function symbol(const char* name) const {
        return reinterpret_cast<Function>(dlsym(m_handle, name));
    }

    void* m_handle = nullptr;  // never closed: the converters use the library until exit
};

const ConverterLibrary& converterLibrary() {
    static const ConverterLibrary library;
    return library;
}

// One loaded converter. One that cannot be loaded (the library or its configuration files
// missing) is not valid, and leaves texts unchanged.
class Converter {
public:
    explicit Converter(const char* configName) {
        const ConverterLibrary& library = converterLibrary();
        if (!library.loaded()) return;
        const opencc_t converter = library.open(configName);
        if (converter != reinterpret_cast<opencc_t>(-1)) m_converter = converter;
    }
    ~Converter() {
        if (valid()) converterLibrary().close(m_converter);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_converter != nullptr; }

    // `utf8` holds no NUL: the result comes back as a C string.
    std::string convert(std::string_view utf8) const {
        const ConverterLibrary& library = converterLibrary();
        char* converted = library.convert(m_converter, utf8.data(), utf8.size());
        if (converted == nullptr) throw std::runtime_error(library.error());
        std::string result(converted);
        library.release(converted);
        return result;
    }

private:
    opencc_t m_converter = nullptr;
};

// Each variant's converter is loaded only when a text first asks for it.
const Converter& traditionalConverter(TraditionalVariant variant) {
    switch (variant) {
        case TraditionalVariant::Taiwan: {
            static const Converter taiwan("s2tw.json");
            return taiwan;
        }
        case TraditionalVariant::TaiwanPhrases: {
            static const Converter taiwanPhrases("s2twp.json");
            return taiwanPhrases;
        }
        case TraditionalVariant::HongKong: {
            static const Converter hongKong("s2hk.json");
            return hongKong;
        }
        case TraditionalVariant::Standard:
            break;
    }
    static const Converter standard(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD);
    return standard;
}

const Converter& simplifiedConverter() {
    static const Converter converter(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP);
    return converter;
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
void appendConverted(std::string& out, const Converter& converter, std::string_view utf8) {
    while (true) {
        const std::size_t nul = utf8.find('\0');
        const std::string_view part = utf8.substr(0, nul);
        if (!part.empty()) {
            out.append(text::utf8ToGb18030(converter.convert(part)));
        }
        if (nul == std::string_view::npos) return;
        out.push_back('\0');
        utf8.remove_prefix(nul + 1);
    }
}

std::string convertScript(std::string_view text, const Converter& converter) {
    if (!converter.valid()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = pieceEnd(text, start);
        for (const text::Utf8Piece& piece :
             text::gb18030ToUtf8Pieces(text.substr(start, end - start))) {
            appendConverted(out, converter, piece.utf8);
            out.append(piece.strayBytes);
        }
        start = end;
    }
    return out;
}

}  // namespace

bool scriptConversionAvailable() {
    return traditionalConverter(TraditionalVariant::Standard).valid() &&
           simplifiedConverter().valid();
}

bool traditionalConversionAvailable(TraditionalVariant variant) {
    return traditionalConverter(variant).valid();
}

std::string convertToTraditional(std::string_view text, TraditionalVariant variant) {
    return convertScript(text, traditionalConverter(variant));
}

std::string convertToSimplified(std::string_view text) {
    return convertScript(text, simplifiedConverter());
}

}  // namespace lumetta::engine
