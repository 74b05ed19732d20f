#include "core/batch/htmltotext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "core/text/textprimitives.h"

namespace lumetta::batch {

namespace {

constexpr auto npos = std::string_view::npos;

// Rewrites a text in place from front to back, for steps whose output is never longer than
// what they have read: what is written never overtakes what is still to be read.
class Compactor {
public:
    explicit Compactor(std::string& text) : m_text(text) {}

    // Keeps text[from, to), which lies at or after everything written so far.
    void keep(std::size_t from, std::size_t to) {
        if (from != m_written)
            std::copy(m_text.begin() + from, m_text.begin() + to, m_text.begin() + m_written);
        m_written += to - from;
    }

    void write(std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), m_text.begin() + m_written);
        m_written += bytes.size();
    }

    void finish() { m_text.resize(m_written); }

private:
    std::string& m_text;
    std::size_t m_written = 0;
};

// Drops every block from `open` through the first `close` after it. Each search goes on from
// the end of the previous block, never again over the kept text.
void removeBlocks(std::string& text, std::string_view open, std::string_view close) {
    Compactor out(text);
    std::size_t read = 0;
    while (true) {
        const std::size_t start = text::findIgnoringAsciiCase(text, open, read);
        if (start == npos) break;
        out.keep(read, start);
        const std::size_t end = text::findIgnoringAsciiCase(text, close, start + open.size());
        read = end == npos ? text.size() : end + close.size();
    }
    out.keep(read, text.size());
    out.finish();
}

// Left to right, non-overlapping; a replacement is not scanned again. The replacement must
// not be longer than the pattern.
void replaceAllIn(std::string& text, std::string_view pattern, std::string_view replacement) {
    assert(replacement.size() <= pattern.size());
    Compactor out(text);
    std::size_t read = 0;
    for (std::size_t at = text::findIgnoringAsciiCase(text, pattern, 0); at != npos;
         at = text::findIgnoringAsciiCase(text, pattern, read)) {
        out.keep(read, at);
        out.write(replacement);
        read = at + pattern.size();
    }
    out.keep(read, text.size());
    out.finish();
}

void stripTagsIn(std::string& text) {
    Compactor out(text);
    std::size_t read = 0;
    while (true) {
        const std::size_t open = text.find('<', read);
        if (open == npos) break;
        const std::size_t close = text.find('>', open + 1);
        // With no ">" left, no later "<" has one either: the rest is text.
        if (close == npos) break;
        out.keep(read, open);
        read = close + 1;
    }
    out.keep(read, text.size());
    out.finish();
}

// In this order: a later entry may match what an earlier one leaves ("<b\nr>" is a line break
// once the LF is gone, and so is "<br&gt;" once the entity is decoded).
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kReplacements{{
    {"&nbsp;", " "},
    {"&gt;", ">"},
    {"\n", ""},
    {"\t", ""},
    {"<br>", "\r\n"},
    {"<br />", "\r\n"},
    {"<br/>", "\r\n"},
    {"</p>", "\r\n\r\n"},
    {"</div>", "\r\n\r\n"},
}};

}  // namespace

std::string htmlToText(std::string_view html) {
    std::string text(html);
    removeBlocks(text, "<script", "</script>");
    removeBlocks(text, "<style", "</style>");
    for (const auto& [pattern, replacement] : kReplacements)
        replaceAllIn(text, pattern, replacement);
    stripTagsIn(text);
    // The ends of comments whose opening part went with a tag.
    replaceAllIn(text, "-->", "");
    return text;
}

std::string htmlToTextOfLines(std::string_view engineText) {
    return htmlToText(text::withLoneLineFeeds(engineText));
}

std::string stripTags(std::string_view text) {
    std::string stripped(text);
    stripTagsIn(stripped);
    return stripped;
}

std::string decodeInput(std::string_view raw, const text::TextFormat& fileFormat, bool webPage,
                        const parallel::Concurrency& concurrency) {
    if (!webPage) return text::decodeText(raw, fileFormat, concurrency);
    text::TextFormat asWritten = fileFormat;
    asWritten.crLf = true;  // decodeText then leaves every line end as it is
    return text::withLoneLineFeeds(text::decodeText(raw, asWritten, concurrency));
}

}  // namespace lumetta::batch
