#include "core/engine/chapterheadings.h"

#include <algorithm>
#include <cstddef>

#include "core/text/codec.h"
#include "core/text/gb18030.h"
#include "core/text/pattern.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

// Longer lines are prose, however they start.
constexpr std::size_t kMaxHeadingChars = 40;

// Marks that end a sentence or a clause: a line that ends in one is prose cut after a marker.
// 。 ！ ？ ， …
constexpr std::string_view kProseEndings[] = {"\xA1\xA3", "\xA3\xA1", "\xA3\xBF", "\xA3\xAC",
                                              "\xA1\xAD"};

// Chinese numerals: 零 〇 一 二 三 四 五 六 七 八 九 十 百 千 万 两, and the traditional 兩 萬
// that converting the script turns 两 万 into.
constexpr std::string_view kChineseNumerals[] = {
    "\xC1\xE3", "\xA9\x96", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4",
    "\xCE\xE5", "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE",
    "\xB0\xD9", "\xC7\xA7", "\xCD\xF2", "\xC1\xBD", "\x83\xC9", "\xC8\x66",
};

// What follows "第" and a number: 章 节 回 卷 集 部 篇 幕, and the traditional 節.
constexpr std::string_view kChapterUnits[] = {"\xD5\xC2", "\xBD\xDA", "\xBB\xD8",
                                              "\xBE\xED", "\xBC\xAF", "\xB2\xBF",
                                              "\xC6\xAA", "\xC4\xBB", "\xB9\x9D"};

// Words that are a marker on their own: 序章 序言 楔子 引子 前言 尾声 后记 终章 外传, and the
// traditional 尾聲 後記 終章 外傳.
constexpr std::string_view kMarkerWords[] = {
    "\xD0\xF2\xD5\xC2", "\xD0\xF2\xD1\xD4", "\xD0\xA8\xD7\xD3", "\xD2\xFD\xD7\xD3",
    "\xC7\xB0\xD1\xD4", "\xCE\xB2\xC9\xF9", "\xBA\xF3\xBC\xC7", "\xD6\xD5\xD5\xC2",
    "\xCD\xE2\xB4\xAB", "\xCE\xB2\xC2\x95", "\xE1\xE1\xD3\x9B", "\xBD\x4B\xD5\xC2",
    "\xCD\xE2\x82\xF7",
};

constexpr std::string_view kDi = "\xB5\xDA";              // 第
constexpr std::string_view kJuan = "\xBE\xED";            // 卷
constexpr std::string_view kFanwai = "\xB7\xAC\xCD\xE2";  // 番外
// "Chapter" and "CHAPTER", in ASCII and in full-width letters (what converting widths makes).
constexpr std::string_view kChapterWords[] = {
    "Chapter", "CHAPTER", "\xA3\xC3\xA3\xE8\xA3\xE1\xA3\xF0\xA3\xF4\xA3\xE5\xA3\xF2",
    "\xA3\xC3\xA3\xC8\xA3\xC1\xA3\xD0\xA3\xD4\xA3\xC5\xA3\xD2"};

// What may follow a marker: a space, "　", "：", ":" or "、" (or nothing at all).
constexpr std::string_view kMarkerEnds[] = {" ", "\xA1\xA1", "\xA3\xBA", ":", "\xA1\xA2"};

// `text` starts at a character; each token below is whole characters, so matching them one
// after the other from there matches whole characters only.
bool consume(std::string_view& text, std::string_view token) {
    if (!text.starts_with(token)) return false;
    text.remove_prefix(token.size());
    return true;
}

template <std::size_t N>
bool consumeAny(std::string_view& text, const std::string_view (&tokens)[N]) {
    return std::ranges::any_of(tokens,
                               [&](std::string_view token) { return consume(text, token); });
}

bool consumeArabicDigit(std::string_view& text) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        text.remove_prefix(1);
        return true;
    }
    // ０-９
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xA3 &&
        static_cast<unsigned char>(text[1]) >= 0xB0 &&
        static_cast<unsigned char>(text[1]) <= 0xB9) {
        text.remove_prefix(2);
        return true;
    }
    return false;
}

// A number: Arabic digits (ASCII or full-width) or Chinese numerals, one kind throughout.
bool consumeNumber(std::string_view& text) {
    if (consumeArabicDigit(text)) {
        while (consumeArabicDigit(text)) {
        }
        return true;
    }
    if (!consumeAny(text, kChineseNumerals)) return false;
    while (consumeAny(text, kChineseNumerals)) {
    }
    return true;
}

void skipSpaces(std::string_view& text) {
    text = text::trimLeadingSpaces(text);
}

// Takes a chapter marker off the front of `text`; false when it does not start with one.
bool consumeMarker(std::string_view& text) {
    if (consume(text, kDi)) {
        // Typeset books and manuals set the number apart: "第 1 章".
        skipSpaces(text);
        if (!consumeNumber(text)) return false;
        skipSpaces(text);
        return consumeAny(text, kChapterUnits);
    }
    if (consume(text, kJuan)) return consumeNumber(text);
    if (consume(text, kFanwai)) {
        consumeNumber(text);
        return true;
    }
    if (consumeAny(text, kMarkerWords)) return true;
    if (consumeAny(text, kChapterWords)) {
        skipSpaces(text);
        return consumeNumber(text);
    }
    return false;
}

// The length of `text` in characters, counting no further than `limit` + 1.
std::size_t charCountUpTo(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size() && count <= limit; ++count)
        pos += text::charLength(text, pos);
    return count;
}

}  // namespace

bool isChapterHeading(std::string_view line) {
    line = text::trimSpaces(line);
    std::string_view rest = line;
    if (!consumeMarker(rest)) return false;
    if (!rest.empty() && !consumeAny(rest, kMarkerEnds)) return false;
    if (charCountUpTo(line, kMaxHeadingChars) > kMaxHeadingChars) return false;
    const std::string_view last = line.substr(text::lastCharStart(line));
    return std::ranges::find(kProseEndings, last) == std::end(kProseEndings);
}

ChapterHeadingMatcher::ChapterHeadingMatcher(std::string_view utf8Pattern) {
    if (utf8Pattern.empty()) return;
    text::PatternError error;
    if (std::optional<text::Pattern> pattern = text::Pattern::compile(utf8Pattern, error))
        m_custom = std::make_shared<const text::Pattern>(std::move(*pattern));
}

bool ChapterHeadingMatcher::matchesCustom(std::string_view line) const {
    const std::string utf8 = text::gb18030ToUtf8(line);
    text::Pattern::Match match;
    std::string error;
    // A line the expression gives up on is no heading: the text is kept as it is.
    return m_custom->find(utf8, 0, false, match, error) == text::Pattern::Outcome::Found;
}

std::optional<std::string> chapterHeadingPatternError(std::string_view utf8Pattern) {
    if (utf8Pattern.empty()) return std::nullopt;
    text::PatternError error;
    if (text::Pattern::compile(utf8Pattern, error)) return std::nullopt;
    return error.message + " (at byte " + std::to_string(error.offset) + ")";
}

}  // namespace lumetta::engine
