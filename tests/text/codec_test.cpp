#include "core/text/codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lumetta::text {
namespace {

const std::string kReplacementUtf8 = "\xEF\xBF\xBD";         // U+FFFD
const std::string kReplacementGb18030 = "\x84\x31\xA4\x37";  // U+FFFD

TEST(Utf8Gb18030, ConvertValidTextBothWays) {
    struct Case {
        std::string utf8, gb18030;
    } cases[] = {
        {"", ""},
        {"abc\r\n", "abc\r\n"},
        {"\xE6\xB1\x89\xE5\xAD\x97", "\xBA\xBA\xD7\xD6"},  // 汉字
        {"\xEF\xBF\xA5", "\xA3\xA4"},                      // ￥
        {"\xEF\xBC\x84", "\xA1\xE7"},                      // ＄
        {"\xC3\xA9", "\xA8\xA6"},                          // é
        {"\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},          // an emoji, four bytes in GB18030
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // a NUL does not end the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToGb18030(c.utf8), c.gb18030) << c.utf8;
        EXPECT_EQ(gb18030ToUtf8(c.gb18030), c.utf8) << c.utf8;
    }
}

TEST(Utf8Gb18030, BadBytesNeverCostTheRestOfTheText) {
    struct Case {
        std::string gb18030, utf8;
    } toUtf8[] = {
        {"\xBA\xBA\x80\xD7\xD6", "\xE6\xB1\x89" + kReplacementUtf8 + "\xE5\xAD\x97"},  // 汉?字
        {"\xBA\xBA\xFF\xD7\xD6", "\xE6\xB1\x89" + kReplacementUtf8 + "\xE5\xAD\x97"},
        {"\xBA\xBA\xBA", "\xE6\xB1\x89" + kReplacementUtf8},  // lone lead byte at the end
        {"a\x81\x30", "a" + kReplacementUtf8 + "0"},          // a four-byte character cut short
        {"\x80\xFF", kReplacementUtf8 + kReplacementUtf8},
    };
    for (const Case& c : toUtf8) EXPECT_EQ(gb18030ToUtf8(c.gb18030), c.utf8) << c.gb18030;

    // Into GB18030 a bad byte is kept as it is.
    struct Reverse {
        std::string utf8, gb18030;
    } toGb18030[] = {
        {"a\xFF"
         "b",
         "a\xFF"
         "b"},
        {"\xE6\xB1\x89\x80\xE5\xAD\x97", "\xBA\xBA\x80\xD7\xD6"},
        {"\xE6\xB1\x89\xE5\xAD", "\xBA\xBA\xE5\xAD"},  // 汉 and a character cut short
        {"\xED\xA0\x80", "\xED\xA0\x80"},              // an encoded surrogate is no character
    };
    for (const Reverse& c : toGb18030) EXPECT_EQ(utf8ToGb18030(c.utf8), c.gb18030) << c.utf8;
}

TEST(Utf8Gb18030, LongTextWithScatteredBadBytes) {
    std::string gb18030;
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        gb18030 += "\xBA\xBA\xD7\xD6 ";
        utf8 += "\xE6\xB1\x89\xE5\xAD\x97 ";
        if (i % 1000 == 0) {
            gb18030 += '\xFF';
            utf8 += kReplacementUtf8;
        }
    }
    EXPECT_EQ(gb18030ToUtf8(gb18030), utf8);
}

// The length of the valid UTF-8 character at the start of `bytes`, as iconv tells it; 0 for none.
std::size_t validUtf8Length(std::string_view bytes) {
    const iconv_t handle = iconv_open("UTF-32LE", "UTF-8");
    std::size_t valid = 0;
    for (std::size_t length = 1; length <= std::min<std::size_t>(4, bytes.size()) && !valid;
         ++length) {
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = length;
        char buffer[8];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle, &in, &inLeft, &out, &outLeft) == 0 && inLeft == 0) valid = length;
    }
    iconv_close(handle);
    return valid;
}

// The conversion as the header describes it, with iconv alone: a byte iconv cannot take is
// skipped, and a U+FFFD or (into GB18030) the byte itself is written in its place; a valid
// character the target cannot hold becomes a U+FFFD as a whole.
std::string referenceConversion(const char* from, const char* to, std::string_view input,
                                bool toGb18030) {
    const iconv_t handle = iconv_open(to, from);
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
            const std::size_t character =
                toGb18030 ? validUtf8Length(std::string_view(in, inLeft)) : 0;
            if (toGb18030) output += character ? kReplacementGb18030 : std::string(1, *in);
            if (!toGb18030) output += kReplacementUtf8;
            in += std::max<std::size_t>(character, 1);
            inLeft -= std::max<std::size_t>(character, 1);
        }
    }
    iconv_close(handle);
    return output;
}

// Whether iconv takes all of `bytes` as UTF-8 (no U+FFFD can stand in valid UTF-32).
bool validUtf8(std::string_view bytes) {
    return referenceConversion("UTF-8", "UTF-32LE", bytes, false).find(kReplacementUtf8) ==
           std::string::npos;
}

// Random texts of the kinds of bytes that decide where a fast way must stop: ASCII (digits
// and letters are also the later bytes of GB18030 codes), two- and four-byte codes, and bad
// bytes of every sort, in both directions.
TEST(Utf8Gb18030, RandomTextsAsIconvConvertsThem) {
    std::mt19937 random(20261214);
    const auto pick = [&](unsigned low, unsigned high) {
        return static_cast<char>(std::uniform_int_distribution<unsigned>(low, high)(random));
    };
    const auto gb18030Atom = [&]() -> std::string {
        switch (random() % 7) {
            case 0:
                return {pick(0x20, 0x7E)};
            case 1:
                return {pick(0x30, 0x39), '\r', '\n'};
            case 2:
            case 3:
                return {pick(0xB0, 0xF7), pick(0xA1, 0xFE)};  // common hanzi
            case 4:
                return {pick(0x81, 0xFE), pick(0x40, 0xFE)};  // any, 0x7F included
            case 5:
                return {pick(0x81, 0x84), pick(0x30, 0x39), pick(0x81, 0xFE), pick(0x30, 0x39)};
            default:
                return {pick(0x80, 0xFF)};  // a lone byte: stray, or a lead
        }
    };
    const auto utf8Atom = [&]() -> std::string {
        switch (random() % 7) {
            case 0:
                return {pick(0x20, 0x7E)};
            case 1:
                return {pick(0xC2, 0xDF), pick(0x80, 0xBF)};
            case 2:
            case 3:
                return {'\xE4', pick(0x80, 0xBF), pick(0x80, 0xBF)};  // hanzi
            case 4:
                return {pick(0xE0, 0xEF), pick(0x80, 0xBF),
                        pick(0x80, 0xBF)};  // overlong, surrogates
            case 5:
                return {'\xF0', pick(0x90, 0xBF), pick(0x80, 0xBF), pick(0x80, 0xBF)};
            default:
                return {pick(0x80, 0xFF)};
        }
    };
    // Each text also in pieces cut after every line feed it holds, up to four.
    const parallel::Concurrency inPieces{4, 0};
    const auto checkBothWays = [&](const std::string& gb18030, const std::string& utf8) {
        const std::string toUtf8 = referenceConversion("GB18030", "UTF-8", gb18030, false);
        const std::string toGb18030 = referenceConversion("UTF-8", "GB18030", utf8, true);
        const bool valid = validUtf8(utf8);
        for (const parallel::Concurrency& concurrency : {parallel::Concurrency{}, inPieces}) {
            EXPECT_EQ(gb18030ToUtf8(gb18030, concurrency), toUtf8)
                << testing::PrintToString(gb18030.substr(0, 200));
            EXPECT_EQ(utf8ToGb18030(utf8, concurrency), toGb18030)
                << testing::PrintToString(utf8.substr(0, 200));
            EXPECT_EQ(isValidUtf8(utf8, concurrency), valid);
        }
    };
    std::string largeGb18030, largeUtf8;
    for (int round = 0; round < 3000; ++round) {
        std::string gb18030, utf8;
        const int atoms = static_cast<int>(random() % 40);
        for (int i = 0; i < atoms; ++i) {
            gb18030 += gb18030Atom();
            utf8 += utf8Atom();
        }
        checkBothWays(gb18030, utf8);
        largeGb18030 += gb18030 + '\n';
        largeUtf8 += utf8 + '\n';
        if (round % 100 == 99) checkBothWays(largeGb18030, largeUtf8);
    }
    // Texts of megabytes are converted in pieces side by side, cut after line feeds
    // that bad and unfinished sequences stand right before.
    while (largeUtf8.size() < (std::size_t{5} << 19)) {
        largeGb18030 += largeGb18030;
        largeUtf8 += largeUtf8;
    }
    checkBothWays(largeGb18030, largeUtf8);
    checkBothWays(largeGb18030, largeGb18030 + "\xE6\xB1\x89");
}

TEST(Gb18030ToUtf8Pieces, CutsAtStrayBytes) {
    struct Expected {
        std::string utf8, strayBytes;
    };
    struct Case {
        std::string gb18030;
        std::vector<Expected> pieces;
    } cases[] = {
        {"", {}},
        {"\xBA\xBA", {{"\xE6\xB1\x89", ""}}},
        {"\xBA\xBA\xFF\x80\xD7\xD6\x81",  // 汉, two stray bytes, 字, a lone lead byte
         {{"\xE6\xB1\x89", "\xFF\x80"}, {"\xE5\xAD\x97", "\x81"}}},
        {"\x80"
         "a",
         {{"", "\x80"}, {"a", ""}}},
    };
    for (const Case& c : cases) {
        const std::vector<Utf8Piece> pieces = gb18030ToUtf8Pieces(c.gb18030);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.gb18030;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].utf8, c.pieces[i].utf8) << c.gb18030 << " piece " << i;
            EXPECT_EQ(pieces[i].strayBytes, c.pieces[i].strayBytes) << c.gb18030 << " piece " << i;
        }
    }
}

// A piece before a stray byte keeps no room beyond its own bytes: many stray bytes in a long text
// once made every piece hold room for the rest of the text, gigabytes for 10 MB.
TEST(Gb18030ToUtf8Pieces, PiecesHoldOnlyTheirOwnBytes) {
    std::string gb18030;
    for (int i = 0; i < 200; ++i) gb18030 += std::string(5000, 'a') + "\x80";
    const std::vector<Utf8Piece> pieces = gb18030ToUtf8Pieces(gb18030);
    ASSERT_EQ(pieces.size(), 200u);
    std::size_t room = 0;
    for (const Utf8Piece& piece : pieces) {
        EXPECT_EQ(piece.utf8, std::string(5000, 'a'));
        room += piece.utf8.capacity();
    }
    EXPECT_LT(room, 2 * gb18030.size());
}

TEST(DetectFormat, DecidesEncodingAndLineEnds) {
    struct Case {
        std::string raw;
        bool webPage;
        Encoding encoding;
        bool byteOrderMark, crLf;
    } cases[] = {
        {"", false, Encoding::Utf8, false, true},
        {"plain ascii\r\n", false, Encoding::Utf8, false, true},
        {"one\ntwo\n", false, Encoding::Utf8, false, false},
        {"one\r\ntwo\n", false, Encoding::Utf8, false, true},  // any CR LF decides
        {"\xE6\xB1\x89\xE5\xAD\x97\n", false, Encoding::Utf8, false, false},
        {"\xBA\xBA\xD7\xD6\r\n", false, Encoding::Gb18030, false, true},
        {"\xBA\xBA\xD7\xD6\n", false, Encoding::Gb18030, false, false},
        {"\xC0\xAF", false, Encoding::Gb18030, false, true},          // overlong UTF-8
        {"\xED\xA0\x80", false, Encoding::Gb18030, false, true},      // encoded surrogate
        {"\xE6\xB1", false, Encoding::Gb18030, false, true},          // cut short
        {"\xF4\x90\x80\x80", false, Encoding::Gb18030, false, true},  // above U+10FFFF
        {"0123456789abcdef\xFF", false, Encoding::Gb18030, false, true},
        {"0123456789abcdef\xF0\x9F\x98\x80", false, Encoding::Utf8, false, true},
        {"\xEF\xBB\xBF"
         "a\n",
         false, Encoding::Utf8, true, false},
        {"\xEF\xBB\xBF\xBA\xBA", false, Encoding::Utf8, true, true},  // the mark decides
        {std::string("\xFF\xFE"
                     "a\0\n\0",
                     6),
         false, Encoding::Utf16LE, true, false},
        {std::string("\xFF\xFE"
                     "a\0\r\0\n\0",
                     8),
         false, Encoding::Utf16LE, true, true},
        {std::string("\xFF\xFE\x0A\x0D", 4), false, Encoding::Utf16LE, true, true},  // U+0D0A
        {std::string("\xFE\xFF\0a\0\n", 6), false, Encoding::Utf16BE, true, false},
        // A web page that is no valid UTF-8 says what it is in its <meta>.
        {"<meta charset=\"utf-8\">\xBA\xBA\n", true, Encoding::Utf8, false, false},
        {"<meta charset=\"utf-8\">\xBA\xBA\n", false, Encoding::Gb18030, false, false},
        {"<HTML><META http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\">"
         "\xBA\xBA",
         true, Encoding::Gb18030, false, true},
        {"<meta charset='UTF-8' />\xBA\xBA", true, Encoding::Utf8, false, true},
        {"<meta name=\"x\"><meta charset=utf-8>\xBA\xBA", true, Encoding::Utf8, false, true},
        {"<meta charset=\"big5\">\xBA\xBA", true, Encoding::Gb18030, false, true},
    };
    for (const Case& c : cases) {
        const TextFormat format = detectFormat(c.raw, c.webPage);
        EXPECT_EQ(format.encoding, c.encoding) << c.raw;
        EXPECT_EQ(format.byteOrderMark, c.byteOrderMark) << c.raw;
        EXPECT_EQ(format.crLf, c.crLf) << c.raw;
    }
}

TEST(DecodeEncode, FilesRoundTripThroughEngineText) {
    struct Case {
        std::string raw;
        TextFormat format;
        std::string engineText;
    } cases[] = {
        {"", {Encoding::Utf8, false, false}, ""},
        {"\xEF\xBB\xBF\xE6\xB1\x89\n\xE5\xAD\x97\n",
         {Encoding::Utf8, true, false},
         "\xBA\xBA\r\n\xD7\xD6\r\n"},
        {"\xE6\xB1\x89\r\n", {Encoding::Utf8, false, true}, "\xBA\xBA\r\n"},
        {std::string("\xFF\xFE\x49\x6C\n\0", 6), {Encoding::Utf16LE, true, false}, "\xBA\xBA\r\n"},
        {std::string("\xFE\xFF\x6C\x49\0\r\0\n", 8),
         {Encoding::Utf16BE, true, true},
         "\xBA\xBA\r\n"},
        // GB18030 files are the engine's own form: every byte is kept, bad ones included.
        {"\xBA\xBA\x80\xFF\n\xD7\xD6\xBA",
         {Encoding::Gb18030, false, false},
         "\xBA\xBA\x80\xFF\r\n\xD7\xD6\xBA"},
        {"\xBA\xBA\x80\r\n\xFF", {Encoding::Gb18030, false, true}, "\xBA\xBA\x80\r\n\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeText(c.raw, c.format), c.engineText) << c.raw;
        EXPECT_EQ(encodeText(c.engineText, c.format), c.raw) << c.raw;
        // The forms that spare a copy agree with the conversions, and hand the bytes back as
        // they are for GB18030 with CR LF (a text longer than a string holds in itself shows
        // whether its buffer was kept).
        EXPECT_EQ(decodeOwnedText(c.raw, c.format), c.engineText) << c.raw;
        EXPECT_EQ(encodeOwnedText(c.engineText, c.format), c.raw) << c.raw;
        const std::optional<std::string_view> inPlace = decodedInPlace(c.raw, c.format);
        if (inPlace) {
            EXPECT_EQ(*inPlace, c.engineText) << c.raw;
        }
        const bool engineForm = c.format.encoding == Encoding::Gb18030 && c.format.crLf;
        EXPECT_EQ(inPlace.has_value(), engineForm) << c.raw;
        std::string longRaw = c.raw + std::string(64, 'a');
        std::string longText = c.engineText + std::string(64, 'a');
        const char* const rawBuffer = longRaw.data();
        const char* const textBuffer = longText.data();
        EXPECT_EQ(decodeOwnedText(std::move(longRaw), c.format).data() == rawBuffer, engineForm)
            << c.raw;
        EXPECT_EQ(encodeOwnedText(std::move(longText), c.format).data() == textBuffer, engineForm)
            << c.raw;
    }
}

TEST(DecodeEncode, BadInputIsKeptOrMarked) {
    // A file that claims UTF-8 but holds a GBK byte keeps that byte as a stray byte.
    EXPECT_EQ(decodeText("\xEF\xBB\xBF"
                         "a\xFF"
                         "b",
                         {Encoding::Utf8, true, true}),
              "a\xFF"
              "b");
    // A lone surrogate and an odd last byte in UTF-16 are marked.
    EXPECT_EQ(decodeText(std::string("a\0\x00\xD8"
                                     "b\0\x01",
                                     7),
                         {Encoding::Utf16LE, false, true}),
              "a" + kReplacementGb18030 + "b" + kReplacementGb18030);
    // Stray engine bytes become U+FFFD in a UTF-8 or UTF-16 file, the text after them stays.
    EXPECT_EQ(encodeText("\xBA\xBA\xFF\r\n\xD7\xD6\xBA", {Encoding::Utf8, false, false}),
              "\xE6\xB1\x89" + kReplacementUtf8 + "\n\xE5\xAD\x97" + kReplacementUtf8);
    EXPECT_EQ(encodeText("a\x80"
                         "b",
                         {Encoding::Utf16LE, false, true}),
              std::string("a\0\xFD\xFF"
                          "b\0",
                          6));
}

TEST(DecodeEncode, LongTextsGrowTheOutput) {
    // ASCII doubles in UTF-16: more output than input.
    const std::string ascii(300000, 'x');
    const TextFormat utf16{Encoding::Utf16BE, false, true};
    const std::string raw = encodeText(ascii, utf16);
    ASSERT_EQ(raw.size(), ascii.size() * 2);
    EXPECT_EQ(raw.substr(0, 4), std::string("\0x\0x", 4));
    EXPECT_EQ(decodeText(raw, utf16), ascii);
}

TEST(EncodingForCharset, KnowsUtf8AndTheGbkFamilyOnly) {
    const struct {
        const char* charset;
        std::optional<Encoding> encoding;
    } cases[] = {
        {"utf-8", Encoding::Utf8},    {"utf8", Encoding::Utf8},
        {"gbk", Encoding::Gb18030},   {"gb2312", Encoding::Gb18030},
        {"cp936", Encoding::Gb18030}, {"big5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(encodingForCharset(testCase.charset), testCase.encoding) << testCase.charset;
}

TEST(EncodingName, IsCanonicalLowerCase) {
    EXPECT_EQ(encodingName(Encoding::Gb18030), "gb18030");
    EXPECT_EQ(encodingName(Encoding::Utf8), "utf-8");
    EXPECT_EQ(encodingName(Encoding::Utf16LE), "utf-16le");
    EXPECT_EQ(encodingName(Encoding::Utf16BE), "utf-16be");
}

}  // namespace
}  // namespace lumetta::text
