/*
 * Checks isLatinLetter and isLatinLetterOrDigit on single characters in GB18030 bytes: ASCII,
 * full-width forms, the pinyin letters of the two-byte symbol rows, and the four-byte Latin
 * letters. Each range is probed at its first and last letter and at the neighbour just outside it.
 * Digits count only for the second function, and a stray byte or an empty string counts for
 * neither.
 */
#include "core/engine/latinletters.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::engine {
namespace {

TEST(LatinLetters, TellsLettersAndDigitsOfEveryForm) {
    struct Case {
        // Names the case in failure messages, since most of the characters are raw bytes that
        // print unreadably.
        const char* what;
        std::string character;
        bool letter;
        // A digit case sets letter false and this true, so one table pins the difference between
        // the two functions.
        bool letterOrDigit;
    } cases[] = {
        {"a", "a", true, true},
        {"Z", "Z", true, true},
        {"7", "7", false, true},
        {"space", " ", false, false},
        {"@ just before A", "@", false, false},
        {"[ just after Z", "[", false, false},
        {"full-width A", "\xA3\xC1", true, true},
        {"full-width z", "\xA3\xFA", true, true},
        {"full-width 0", "\xA3\xB0", false, true},
        {"full-width 9", "\xA3\xB9", false, true},
        {"full-width @", "\xA3\xC0", false, false},
        {"a with macron, the first pinyin letter", "\xA8\xA1", true, true},
        {"e with acute", "\xA8\xA6", true, true},
        {"script g, the last of them", "\xA8\xC0", true, true},
        {"the bopomofo after them", "\xA8\xC5", false, false},
        {"four bytes: A with grave, the first Latin-1 letter", "\x81\x30\x86\x38", true, true},
        {"four bytes: inverted question mark before it", "\x81\x30\x86\x37", false, false},
        {"four bytes: c with cedilla", "\x81\x30\x8A\x34", true, true},
        {"four bytes: the last letter of Latin Extended-B", "\x81\x30\xAB\x36", true, true},
        {"four bytes: the IPA letter after it", "\x81\x30\xAB\x37", false, false},
        {"four bytes: A with ring below", "\x81\x35\xEE\x34", true, true},
        {"four bytes: y with loop, the last extended letter", "\x81\x36\x89\x39", true, true},
        {"four bytes: the Greek block after it", "\x81\x36\x8A\x30", false, false},
        {"multiplication sign", "\xA1\xC1", false, false},
        {"Greek alpha", "\xA6\xC1", false, false},
        {"Cyrillic a", "\xA7\xD1", false, false},
        {"a Chinese character", "\xD6\xD0", false, false},
        {"a stray byte", "\x80", false, false},
        {"nothing", "", false, false},
    };
    // Every case goes through both functions, so a range edge is checked for letters and for
    // letters-or-digits at once.
    for (const Case& c : cases) {
        EXPECT_EQ(isLatinLetter(c.character), c.letter) << c.what;
        EXPECT_EQ(isLatinLetterOrDigit(c.character), c.letterOrDigit) << c.what;
    }
}

}  // namespace
}  // namespace lumetta::engine
