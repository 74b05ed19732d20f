/*
 * Tests CharacterSet together with the takeOutRuns and putBackRuns pair. A set built from key
 * characters decides which characters count as held. takeOutRuns swaps each run of characters that
 * the set does not hold for one line feed and collects the runs in order. putBackRuns puts the
 * runs back into the line feeds of a text that may have been converted meanwhile.
 */
#include "core/engine/inertruns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetta::engine {
namespace {

// 汉, 字 and x stand for characters of dictionary keys.
const char32_t kKeyCharacters[] = {U'x', U'汉', U'字'};

TEST(InertRuns, CharacterSetHoldsItsCharactersAndAllBeyondTheBmp) {
    const CharacterSet set(kKeyCharacters);
    EXPECT_TRUE(set.holds(U'汉'));
    EXPECT_TRUE(set.holds(U'x'));
    EXPECT_FALSE(set.holds(U'y'));
    EXPECT_FALSE(set.holds(U'\n'));
    EXPECT_FALSE(set.holds(U'，'));
    EXPECT_TRUE(set.holds(U'\U0002A6A5'));  // beyond the BMP: never taken for a character in no key

    // allBut flips membership for the listed characters but, like the plain set, still holds the
    // character beyond the BMP.
    const CharacterSet allBut = CharacterSet::allBut(kKeyCharacters);
    EXPECT_FALSE(allBut.holds(U'汉'));
    EXPECT_TRUE(allBut.holds(U'y'));
    EXPECT_TRUE(allBut.holds(U'\U0002A6A5'));
}

TEST(InertRuns, RunsBecomeOneLineFeedEachAndComeBackInOrder) {
    const CharacterSet keys(kKeyCharacters);
    struct Case {
        std::string text, without;
        std::vector<std::string> runs;
    } cases[] = {
        {"汉a b字\n，x", "汉\n字\nx", {"a b", "\n，"}},
        {"ab汉", "\n汉", {"ab"}},
        {"汉\r\n", "汉\n", {"\r\n"}},
        {"汉字x", "汉字x", {}},
        {"\xF0\xAA\x9A\xA5 汉", "\xF0\xAA\x9A\xA5\n汉", {" "}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const TextWithoutRuns without = takeOutRuns(c.text, keys);
        EXPECT_EQ(without.text, c.without) << c.text;
        EXPECT_EQ(std::vector<std::string>(without.runs.begin(), without.runs.end()), c.runs)
            << c.text;
        // The round trip must give the input back byte for byte, also for a text with no runs and
        // for the empty text.
        EXPECT_EQ(putBackRuns(without.text, without.runs), c.text) << c.text;
    }
    // What the converter made of the rest is kept between the runs.
    const TextWithoutRuns without = takeOutRuns("汉a b字\n，x", keys);
    // Run i goes into line feed i, so "漢\n字\nx" with runs "a b" and "\n，" becomes "漢a b字\n，x".
    EXPECT_EQ(putBackRuns("漢\n字\nx", without.runs), "漢a b字\n，x");
}

TEST(InertRuns, AnotherNumberOfLineFeedsPutsNothingBack) {
    const std::vector<std::string_view> runs = {"a", "b"};
    EXPECT_EQ(putBackRuns("1\n2\n3", runs), "1a2b3");
    // One line feed too few or too many gives nullopt rather than a partly rebuilt text.
    EXPECT_EQ(putBackRuns("1\n23", runs), std::nullopt);
    EXPECT_EQ(putBackRuns("1\n2\n3\n", runs), std::nullopt);
}

}  // namespace
}  // namespace lumetta::engine
