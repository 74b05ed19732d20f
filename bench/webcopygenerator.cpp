#include "webcopygenerator.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace lumetta::bench {

namespace {

// Every ninth cell of GB2312's level-1 hanzi block (rows B0-D7, the commonest characters):
// about 420 characters spread over the whole block. Row D7 stops at F9.
std::vector<std::string> commonHanzi() {
    std::vector<std::string> pool;
    int cell = 0;
    for (int row = 0xB0; row <= 0xD7; ++row) {
        const int lastColumn = row == 0xD7 ? 0xF9 : 0xFE;
        for (int column = 0xA1; column <= lastColumn; ++column, ++cell)
            if (cell % 9 == 0) pool.push_back({static_cast<char>(row), static_cast<char>(column)});
    }
    return pool;
}

// ， 。 ！ ？ 、 ； ： …… ， — the full-width marks of Chinese prose, the comma twice as
// often as the others.
constexpr std::array<std::string_view, 9> kFullWidthMarks{
    "\xA3\xAC", "\xA1\xA3", "\xA3\xA1",         "\xA3\xBF", "\xA1\xA2",
    "\xA3\xBB", "\xA3\xBA", "\xA1\xAD\xA1\xAD", "\xA3\xAC"};

// Half-width marks as careless copy has them, some with the space an English writer adds.
constexpr std::array<std::string_view, 9> kHalfWidthMarks{",", ", ",  ".", ". ", "!",
                                                          "?", "...", ";", ":"};

constexpr std::array<std::string_view, 16> kAsciiWords{
    "http", "2026", "3.14",   "www",    "OK",
    "QQ",   "100%", "iPhone", "1999",   "C++",
    "No.1", "V2.0", "12:30",  "E-mail", "https://example.com/a?b=1",
    "PM2.5"};

struct QuotePair {
    std::string_view open;
    std::string_view close;
};

// “ ” and ‘ ’ in full width, then the ASCII quotes that web copy mixes in.
constexpr std::array<QuotePair, 4> kQuotePairs{
    {{"\xA1\xB0", "\xA1\xB1"}, {"\xA1\xAE", "\xA1\xAF"}, {"\"", "\""}, {"'", "'"}}};

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";
constexpr std::string_view kLineBreak = "\r\n";

class WebCopyWriter {
public:
    WebCopyWriter(std::size_t byteCount, std::uint32_t seed)
        : m_byteCount(byteCount), m_random(seed), m_hanzi(commonHanzi()) {
        m_text.reserve(byteCount + 1024);
    }

    std::string write() {
        while (m_text.size() < m_byteCount) writeParagraph();
        cutToSize();
        return std::move(m_text);
    }

private:
    // Reduction modulo n rather than a standard distribution: mt19937 is specified exactly,
    // the distributions are not, and the text must not change with the standard library.
    std::uint32_t below(std::uint32_t n) { return m_random() % n; }
    bool percent(std::uint32_t chance) { return below(100) < chance; }

    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& choices) {
        return choices[below(N)];
    }

    void writeParagraph() {
        const std::uint32_t lineCount = 1 + below(7);
        for (std::uint32_t line = 1; line <= lineCount; ++line) {
            const bool last = line == lineCount;
            writeLine(last ? 5 + below(36) : 30 + below(11));
        }
        closeQuote();
        writeParagraphGap();
    }

    void writeLine(std::uint32_t characterCount) {
        writeLineStart();
        for (std::uint32_t i = 0; i < characterCount; ++i) writeCharacter();
        writeLineEnd();
        m_text += kLineBreak;
    }

    void writeCharacter() {
        const std::uint32_t roll = below(1000);
        if (roll < 80) {
            m_text += percent(70) ? pick(kFullWidthMarks) : pick(kHalfWidthMarks);
        } else if (roll < 100) {
            writeQuoteMark();
        } else if (roll < 125) {
            if (percent(50)) m_text += ' ';
            m_text += pick(kAsciiWords);
            if (percent(50)) m_text += ' ';
        } else if (roll < 128) {
            m_text += percent(50) ? std::string_view(" ") : kFullWidthSpace;
        } else {
            m_text += m_hanzi[below(static_cast<std::uint32_t>(m_hanzi.size()))];
        }
    }

    // Quotations open and close in turn, mostly in the same style; now and then one is left
    // open at the end of a paragraph, as in real copy.
    void writeQuoteMark() {
        if (m_openQuote) {
            m_text += percent(90) ? m_openQuote->close : kQuotePairs[below(4)].close;
            m_openQuote = nullptr;
        } else {
            m_openQuote = &kQuotePairs[percent(80) ? 0 : below(4)];
            m_text += m_openQuote->open;
        }
    }

    void closeQuote() {
        if (m_openQuote && percent(70)) {
            m_text.insert(m_text.size() - kLineBreak.size(), m_openQuote->close);
        }
        m_openQuote = nullptr;
    }

    void writeLineStart() {
        const std::uint32_t roll = below(100);
        if (roll < 50) return;
        if (roll < 70) {
            m_text += kFullWidthSpace;
            m_text += kFullWidthSpace;
        } else if (roll < 80) {
            m_text.append(1 + below(4), ' ');
        } else if (roll < 88) {
            m_text += '\t';
        } else if (roll < 94) {
            m_text += " \t ";
        } else {
            m_text += kFullWidthSpace;
        }
    }

    void writeLineEnd() {
        const std::uint32_t roll = below(100);
        if (roll < 60) return;
        if (roll < 80) {
            m_text.append(1 + below(3), ' ');
        } else if (roll < 90) {
            m_text += '\t';
        } else {
            m_text += kFullWidthSpace;
        }
    }

    void writeParagraphGap() {
        const std::uint32_t roll = below(100);
        if (roll < 20) return;
        if (roll < 75) {
            m_text += kLineBreak;
        } else if (roll < 90) {
            m_text += percent(50) ? std::string_view("  ") : kFullWidthSpace;
            m_text += kLineBreak;
        } else {
            m_text += kLineBreak;
            m_text += kLineBreak;
        }
    }

    // Every character written is ASCII or two bytes of at least 0xA1, so the high bytes that
    // end the text pair up from the last ASCII byte on: an odd count means a lone lead byte.
    void cutToSize() {
        m_text.resize(m_byteCount);
        std::size_t highBytes = 0;
        while (highBytes < m_text.size() &&
               static_cast<unsigned char>(m_text[m_text.size() - 1 - highBytes]) >= 0x80)
            ++highBytes;
        if (highBytes % 2 == 1) m_text.back() = ' ';
    }

    std::size_t m_byteCount;
    std::mt19937 m_random;
    std::vector<std::string> m_hanzi;
    std::string m_text;
    const QuotePair* m_openQuote = nullptr;
};

}  // namespace

std::string generateWebCopy(std::size_t byteCount, std::uint32_t seed) {
    return WebCopyWriter(byteCount, seed).write();
}

}  // namespace lumetta::bench
