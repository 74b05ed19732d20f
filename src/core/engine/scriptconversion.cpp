#include "core/engine/scriptconversion.h"

#include <dlfcn.h>
#include <opencc/opencc.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine/directoryfingerprint.h"
#include "core/engine/inertruns.h"
#include "core/engine/keycharacters.h"
#include "core/engine/openccconfigs.h"
#include "core/parallel/lineranges.h"
#include "core/parallel/taskrunner.h"
#include "core/text/codec.h"
#include "core/text/gb18030.h"

namespace lumetta::engine {

namespace {

// Texts are converted a piece of at most about this many bytes at a time, so that the UTF-8
// copies and the converter's own working memory stay small for a text of any size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kSmallestPieceBytes = std::size_t{256} << 10;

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
    explicit Converter(const std::string& config) {
        const ConverterLibrary& library = converterLibrary();
        if (!library.loaded()) return;
        const opencc_t converter = library.open(config.c_str());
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

// The line feed stands for each run of characters the converter is not handed (inertruns.h);
// the NUL would end the C string the converter reads.
constexpr char32_t kNeverHanded[] = {U'\n', U'\0'};

// The characters of the keys of OpenCC's dictionaries, while its data is still what the
// program was built with; otherwise nothing.
const CharacterSet* installedKeyCharacters() {
    static const std::optional<CharacterSet> installed = []() -> std::optional<CharacterSet> {
        const KeyCharacters& built = builtKeyCharacters();
        if (fingerprintDirectory(std::filesystem::path(built.dataDirectory)) !=
            built.dataFingerprint)
            return std::nullopt;
        CharacterSet characters(built.characters);
        for (const char32_t never : kNeverHanded)
            if (characters.holds(never)) return std::nullopt;
        return characters;
    }();
    return installed ? &*installed : nullptr;
}

// What the converters are handed as it is: the characters of the keys when they are known,
// else every character but those never handed.
const CharacterSet& handedCharacters() {
    if (const CharacterSet* keys = installedKeyCharacters()) return *keys;
    static const CharacterSet allButNeverHanded = CharacterSet::allBut(kNeverHanded);
    return allButNeverHanded;
}

// The converters of one OpenCC configuration, each lent to one thread at a time (OpenCC does
// not promise that a converter may serve several threads at once). There are as many as were
// ever in use at once; each is loaded when first needed and kept until the program ends.
class ConverterPool {
public:
    // With the key characters, the configuration is read from the directory they were read
    // from, not looked for in the working directory first, as OpenCC does with a bare name.
    explicit ConverterPool(std::string_view configName)
        : m_config(installedKeyCharacters()
                       ? (std::filesystem::path(builtKeyCharacters().dataDirectory) / configName)
                             .string()
                       : std::string(configName)) {}

    class Lease {
    public:
        Lease(ConverterPool& pool, std::unique_ptr<Converter> converter)
            : m_pool(pool), m_converter(std::move(converter)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { m_pool.giveBack(std::move(m_converter)); }

        const Converter& operator*() const { return *m_converter; }
        const Converter* operator->() const { return m_converter.get(); }

    private:
        ConverterPool& m_pool;
        std::unique_ptr<Converter> m_converter;
    };

    Lease lend() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                std::unique_ptr<Converter> converter = std::move(m_idle.back());
                m_idle.pop_back();
                return Lease(*this, std::move(converter));
            }
        }
        // Loaded outside the lock, so that threads starting together load theirs side by side.
        return Lease(*this, std::make_unique<Converter>(m_config));
    }

private:
    void giveBack(std::unique_ptr<Converter> converter) {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(converter));
    }

    const std::string m_config;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Converter>> m_idle;
};

// Each variant's converters are loaded only when a text first asks for them.
ConverterPool& traditionalConverters(TraditionalVariant variant) {
    switch (variant) {
        case TraditionalVariant::Taiwan: {
            static ConverterPool taiwan(openccconfigs::kToTaiwan);
            return taiwan;
        }
        case TraditionalVariant::TaiwanPhrases: {
            static ConverterPool taiwanPhrases(openccconfigs::kToTaiwanPhrases);
            return taiwanPhrases;
        }
        case TraditionalVariant::HongKong: {
            static ConverterPool hongKong(openccconfigs::kToHongKong);
            return hongKong;
        }
        case TraditionalVariant::Standard:
            break;
    }
    static ConverterPool standard(openccconfigs::kToTraditional);
    return standard;
}

ConverterPool& simplifiedConverters() {
    static ConverterPool converters(openccconfigs::kToSimplified);
    return converters;
}

bool loads(ConverterPool& converters) {
    return converters.lend()->valid();
}

// Where the piece that starts at `start` ends: after the first line break past `pieceBytes`;
// on a very long line after the first byte that can stand between words (a space, a
// punctuation mark, a control character); else at the end of the text.
std::size_t pieceEnd(std::string_view text, std::size_t start, std::size_t pieceBytes) {
    if (text.size() - start <= pieceBytes) return text.size();
    const std::size_t limit = start + pieceBytes;
    const std::size_t lineBreak = text.find('\n', limit);
    if (lineBreak != std::string_view::npos && lineBreak - limit < pieceBytes) {
        return lineBreak + 1;
    }
    for (std::size_t pos = limit; pos < text.size(); ++pos) {
        if (text::isSynchronisingByte(static_cast<unsigned char>(text[pos]))) return pos + 1;
    }
    return text.size();
}

// `utf8` converted, each run of characters it is not handed put back after it (inertruns.h).
std::string convertUtf8(std::string_view utf8, const Converter& converter) {
    if (utf8.empty()) return {};
    const TextWithoutRuns without = takeOutRuns(utf8, handedCharacters());
    std::optional<std::string> converted =
        putBackRuns(converter.convert(without.text), without.runs);
    // No dictionary maps to or from a line feed: its entries are lines of text.
    if (!converted) throw std::runtime_error("OpenCC changed the number of line feeds");
    return std::move(*converted);
}

std::string convertPiece(std::string_view piece, const Converter& converter) {
    std::string out;
    out.reserve(piece.size());
    for (const text::Utf8Piece& utf8 : text::gb18030ToUtf8Pieces(piece)) {
        out.append(text::utf8ToGb18030(convertUtf8(utf8.utf8, converter)));
        out.append(utf8.strayBytes);
    }
    return out;
}

// A text worth more than one thread is cut into pieces of equal size, as many as the threads it
// uses or a multiple of them, so that the threads finish together: with pieces of the largest
// size, a text of three and a bit of them left one thread converting two while the other had
// done. Each thread's first converter takes tens of milliseconds to load, so a piece is never
// smaller than a few hundred kilobytes.
std::vector<std::string_view> cutIntoPieces(std::string_view text, unsigned threads) {
    const std::size_t threadsWorthIt =
        std::clamp<std::size_t>(text.size() / kSmallestPieceBytes, 1, threads);
    const std::size_t bytesPerRound = threadsWorthIt * kPieceBytes;
    const std::size_t count =
        threadsWorthIt *
        std::max<std::size_t>((text.size() + bytesPerRound - 1) / bytesPerRound, 1);
    const std::size_t pieceBytes = (text.size() + count - 1) / count;
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = pieceEnd(text, start, pieceBytes);
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// The pieces are converted side by side, each with a converter of its own, and joined in order;
// a piece ends at a line break, which no OpenCC phrase spans, so the result is the same.
// The threads load their first converters side by side (tens of milliseconds each); a piece
// whose converter cannot be loaded stays as it is, as does the whole text then.
std::string convertScript(std::string_view text, ConverterPool& converters, unsigned threads) {
    const std::vector<std::string_view> pieces = cutIntoPieces(text, std::max(threads, 1u));
    std::vector<std::string> converted(pieces.size());
    parallel::runTasks(pieces.size(), threads, [&](std::size_t k) {
        const ConverterPool::Lease converter = converters.lend();
        converted[k] =
            converter->valid() ? convertPiece(pieces[k], *converter) : std::string(pieces[k]);
    });
    return parallel::joinInOrder(converted, {}, parallel::Concurrency{threads});
}

}  // namespace

bool simplifiedConversionAvailable() {
    return loads(simplifiedConverters());
}

bool traditionalConversionAvailable(TraditionalVariant variant) {
    return loads(traditionalConverters(variant));
}

std::string convertToTraditional(std::string_view text, TraditionalVariant variant,
                                 unsigned threads) {
    return convertScript(text, traditionalConverters(variant), threads);
}

std::string convertToSimplified(std::string_view text, unsigned threads) {
    return convertScript(text, simplifiedConverters(), threads);
}

}  // namespace lumetta::engine
