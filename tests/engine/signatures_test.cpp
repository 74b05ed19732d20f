#include "core/engine/signatures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumetta::engine {
namespace {

// 5 March 2009, 09:07:03.
LocalClock fixedClock() {
    return [] { return LocalTime{2009, 3, 5, 9, 7, 3}; };
}

// A clock that moves one step further every time it is read: year, month, day, hour, minute
// and second all grow by one, so each field shows which reading it came from.
LocalClock advancingClock() {
    auto readings = std::make_shared<int>(0);
    return [readings] {
        const int n = ++*readings;
        return LocalTime{2000 + n, n, n, n, n, n};
    };
}

TEST(ExpandDateMacros, FormatsEachField) {
    struct Case {
        std::string templateText, expected;
    } cases[] = {
        {"#YYYY-#MM-#DD", "2009-03-05"},
        {"#HH:#II", "09:07"},
        {"#HH:#II:#SS", "09:07:03"},
        {"#MM#MM", "0303"},                                   // every occurrence
        {"#mm #yyyy", "#mm #yyyy"},                           // exact, case-sensitive
        {"#YYY #M", "#YYY #M"},                               // incomplete macros stay
        {"\xD7\xF7\xD5\xDF #YYYY", "\xD7\xF7\xD5\xDF 2009"},  // 作者 #YYYY
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandDateMacros(c.templateText, fixedClock()), c.expected) << c.templateText;
}

TEST(ExpandDateMacros, KnowsExactlyTheSixMacros) {
    // Every field differs from the others, so each expansion shows the field it took.
    const LocalClock early = [] { return LocalTime{2024, 1, 2, 3, 4, 5}; };
    const LocalClock late = [] { return LocalTime{1999, 12, 31, 23, 59, 58}; };
    struct Case {
        std::string macro, early, late;
    } macros[] = {
        {"#YYYY", "2024", "1999"}, {"#MM", "01", "12"}, {"#DD", "02", "31"},
        {"#HH", "03", "23"},       {"#II", "04", "59"}, {"#SS", "05", "58"},
    };
    for (const Case& c : macros) {
        EXPECT_EQ(expandDateMacros("<" + c.macro + ">", early), "<" + c.early + ">") << c.macro;
        EXPECT_EQ(expandDateMacros("<" + c.macro + ">", late), "<" + c.late + ">") << c.macro;
    }
    // Near misses: shorter, lower-case or other letters after "#", and the letters without it.
    const std::string others[] = {
        "#YYY", "#YY", "#Y",  "#M",  "#D",  "#H",  "#I",   "#S",  "#yyyy", "#mm",
        "#dd",  "#hh", "#ii", "#ss", "#Mm", "#mM", "#MI",  "#NN", "#AA",   "#TT",
        "YYYY", "MM",  "DD",  "HH",  "II",  "SS",  "# MM", "##",  "#",     "＃MM",
    };
    for (const std::string& text : others) EXPECT_EQ(expandDateMacros(text, early), text) << text;
}

TEST(ExpandDateMacros, ReadsTheClockAnewForEachMacro) {
    // The clock is read once per macro in the order year, month, day, hour, minute, second,
    // whatever order the template names them in.
    EXPECT_EQ(expandDateMacros("#SS #II #HH #DD #MM #YYYY", advancingClock()),
              "06 05 04 03 02 2001");
    // A year below 1000 is not padded.
    EXPECT_EQ(expandDateMacros("#YYYY", [] { return LocalTime{987, 1, 1, 0, 0, 0}; }), "987");
}

TEST(Signatures, AddedThenStrippedGiveTheTextBack) {
    TypesetOptions options;
    options.headSignature = "head #YYYY\r\nsecond line";
    options.tailSignature = "tail #HH:#II";
    LastSignatures last;
    text::ByteBuffer buffer(std::string("body\r\ntext"));
    addSignatures(buffer, options, last, fixedClock());
    EXPECT_EQ(buffer.view(), "head 2009\r\nsecond line\r\nbody\r\ntext\r\ntail 09:07");
    EXPECT_EQ(last.lastHead, "head 2009\r\nsecond line");
    EXPECT_EQ(last.lastTail, "tail 09:07");

    // The next run strips the old signatures; the CR LF in front of the tail stays for the
    // pipeline's tail clean-up. A later clock does not matter: the stored text is compared.
    stripOldSignatures(buffer, last);
    EXPECT_EQ(buffer.view(), "body\r\ntext\r\n");
    addSignatures(buffer, options, last, advancingClock());
    EXPECT_EQ(buffer.view(), "head 2001\r\nsecond line\r\nbody\r\ntext\r\n\r\ntail 10:11");
}

TEST(Signatures, EmptyTemplatesAddNothingAndKeepTheLastSignatures) {
    TypesetOptions options;
    LastSignatures last{"old head", "old tail"};
    text::ByteBuffer buffer(std::string("body"));
    addSignatures(buffer, options, last, fixedClock());
    EXPECT_EQ(buffer.view(), "body");
    EXPECT_EQ(last.lastHead, "old head");
    EXPECT_EQ(last.lastTail, "old tail");

    options.tailSignature = "t";
    addSignatures(buffer, options, last, fixedClock());
    EXPECT_EQ(buffer.view(), "body\r\nt");
    EXPECT_EQ(last.lastHead, "old head");
    EXPECT_EQ(last.lastTail, "t");
}

TEST(StripOldSignatures, RemovesOnlyWhatWasInserted) {
    struct Case {
        const char* what;
        std::string text;
        LastSignatures last;
        std::string expected;
    } cases[] = {
        {"nothing remembered", "head\r\nbody", {"", ""}, "head\r\nbody"},
        {"head and its line break", "head\r\nbody", {"head", ""}, "body"},
        {"head without a line break after it", "headbody", {"head", ""}, "body"},
        {"head not at the front", "x head\r\nbody", {"head", ""}, "x head\r\nbody"},
        {"tail at the end", "body\r\ntail", {"", "tail"}, "body\r\n"},
        {"tail not at the end", "body\r\ntail.", {"", "tail"}, "body\r\ntail."},
        {"both", "h\r\nbody\r\nt", {"h", "t"}, "body\r\n"},
        {"text that is only the head", "head", {"head", ""}, ""},
        // "f" (66) ends the text as the trail byte of D5 66, not as a character of its own.
        {"tail inside the last character", "body\xD5\x66", {"", "f"}, "body\xD5\x66"},
        {"tail that is the last character", "body\xD5\x66", {"", "\xD5\x66"}, "body"},
    };
    for (const Case& c : cases) {
        text::ByteBuffer buffer(c.text);
        stripOldSignatures(buffer, c.last);
        EXPECT_EQ(buffer.view(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace lumetta::engine
