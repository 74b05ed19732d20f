#include "core/engine/linearranger.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {
namespace {

// How many “ and ” characters a text of whole characters holds.
std::size_t curlyDoubleQuotesIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos)) {
        const std::string_view character = text.substr(pos, text::charLength(text, pos));
        count += character == "\xA1\xB0" || character == "\xA1\xB1" ? 1 : 0;
    }
    return count;
}

TEST(LineArranger, CountsTheDoubleQuotesThatArrangingHandsOut) {
    // Random lines of whole characters with quotes amid the noise at their ends, which goes
    // before the quotes are repaired, under every choice of noise removal and width.
    const std::string_view pieces[] = {
        "\"",       "'", "\xA1\xB0", "\xA1\xB1", "\xA3\xA2", "\xD6\xD0", "\xA1\xA1",
        "\xD5\x66", "a", " ",        "1",        ",",        "\r\n",
    };  // “ ” ＂ 中 　 諪: the last ends in the letter f
    SilentProgress silent;
    const ChapterHeadingMatcher noHeadings;
    for (unsigned seed = 0; seed < 4000; ++seed) {
        std::mt19937 random(seed);
        std::string text;
        for (std::size_t length = random() % 40; length > 0; --length)
            text += pieces[random() % std::size(pieces)];
        TypesetOptions options;
        options.fixQuotes = true;
        options.stripLeadingNoise = (seed & 1) != 0;
        options.stripTrailingNoise = (seed & 2) != 0;
        options.fullToHalfWidth = (seed & 4) != 0;
        options.halfToFullWidth = (seed & 8) != 0;
        LineArranger arranger(options, noHeadings);
        LineState state;
        text::ByteBuffer out;
        arranger.arrange(text, text::LineSplitter::countLines(text), true, state, out, silent);
        EXPECT_EQ(arranger.countDoubleQuotes(text), curlyDoubleQuotesIn(out.view()))
            << "seed " << seed << " " << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace lumetta::engine
