/*
 * Tests useCornerQuotes, which rewrites a GB18030 line by turning curly double quotes into 「」 and
 * curly single quotes into 『』 by direction. A right single quote between two Latin letters is kept
 * as an apostrophe. The second test walks every character of the symbol row and checks that
 * exactly four of them change.
 */
#include "core/engine/cornerquotes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/characters.h"
#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

using testsupport::gb;

// Full-width, accented and four-byte letters count as Latin. A digit, blank, Chinese character or
// line end on either side makes ’ a closing quote. Matching goes by whole characters: quote bytes
// straddling two characters and a letter byte that is really a trail byte change nothing, and a
// stray byte is stepped over.
TEST(CornerQuotes, TurnCurlyQuotesIntoCornerQuotes) {
    struct Case {
        const char* what;
        std::string line;
        std::string expected;
    } cases[] = {
        {"double and single quotes", gb("他说：“她问‘为什么’。”"),
         gb("他说：「她问『为什么』。」")},
        {"unpaired quotes turn all the same", gb("”“’‘"), gb("」「』『")},
        {"an apostrophe between Latin letters stays", gb("“don’t”"), gb("「don’t」")},
        {"full-width and accented letters count as Latin", gb("Ｉ’ｍ café’s"), gb("Ｉ’ｍ café’s")},
        {"after a letter, before a space: a closing quote", gb("‘ab’ c"), gb("『ab』 c")},
        {"between a letter and a digit: a closing quote", gb("‘a’1"), gb("『a』1")},
        {"a four-byte letter in front, after other quotes", gb("“”À’s"), gb("「」À’s")},
        {"between Chinese characters: a closing quote", gb("中’文"), gb("中』文")},
        {"at the ends of the line", gb("’a’"), gb("』a』")},
        {"ASCII quotes stay", "\"a\" 'b'", "\"a\" 'b'"},
        {"no quote: the line as it was", gb("中文 abc"), gb("中文 abc")},
        // 啊 B0 A1 followed by B0: the bytes A1 B0 lie across two characters.
        {"the bytes of a quote across two characters are none", "\xB0\xA1\xB0\xA1",
         "\xB0\xA1\xB0\xA1"},
        {"a letter that is a trail byte is no letter",
         "\xD5\x66\xA1\xAF"
         "a",
         "\xD5\x66\xA1\xBB"
         "a"},
        {"a stray byte in front is passed by", "\x80\xA1\xB0", "\x80\xA1\xB8"},
    };
    for (const Case& c : cases) EXPECT_EQ(useCornerQuotes(c.line), c.expected) << c.what;
}

TEST(CornerQuotes, ReplaceTheFourCurlyQuotesAndNoOtherSign) {
    const std::map<std::string, std::string> corners = {
        {gb("“"), gb("「")}, {gb("”"), gb("」")}, {gb("‘"), gb("『")}, {gb("’"), gb("』")}};
    std::size_t changed = 0;
    for (const std::string& character : testsupport::symbolRowCharacters()) {
        // Framing each character between two Chinese characters keeps ’ out of the apostrophe
        // case.
        const std::string line = gb("中") + character + gb("文");
        const auto corner = corners.find(character);
        const std::string converted = useCornerQuotes(line);
        EXPECT_EQ(converted, corner == corners.end() ? line : gb("中") + corner->second + gb("文"))
            << character;
        changed += converted != line ? 1 : 0;
    }
    // Only characters that altered the line are counted, and that count must equal the four
    // entries in corners.
    EXPECT_EQ(changed, corners.size());
}

}  // namespace
}  // namespace lumetta::engine
