#include "core/tools/randomstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace lumetta::tools {
namespace {

TEST(CharacterPool, JoinsTheTickedSetsInFixedOrder) {
    struct Case {
        CharacterSets sets;
        std::string expected;
    } cases[] = {
        {{}, "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {{false, false, false, false}, ""},
        {{false, false, false, true}, "@#$%^&*-=+"},
        {{true, false, false, true}, "1234567890@#$%^&*-=+"},
        {{false, true, true, false}, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {{true, true, true, true},
         "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@#$%^&*-=+"},
    };
    for (const Case& c : cases) EXPECT_EQ(characterPool(c.sets), c.expected);
}

TEST(AfterLowerBoundTyped, KeepsTheBoundsInRangeAndInOrder) {
    struct Case {
        int typedLower, upper;
        int lower, expectedUpper;
    } cases[] = {
        {6, 10, 6, 10},       // the defaults
        {2, 10, 3, 10},       // below the lowest allowed value: back to 3
        {-5, 10, 3, 10},      // a negative number too
        {20, 10, 20, 20},     // above the upper bound: the upper bound follows
        {10, 10, 10, 10},     // equal bounds are kept
        {200, 10, 128, 128},  // above the highest allowed value: back to 128
        {10, 300, 10, 256},   // the upper bound has a highest allowed value too
    };
    for (const Case& c : cases) {
        const LengthBounds bounds = afterLowerBoundTyped(c.typedLower, c.upper);
        EXPECT_EQ(bounds.lower, c.lower) << c.typedLower << " " << c.upper;
        EXPECT_EQ(bounds.upper, c.expectedUpper) << c.typedLower << " " << c.upper;
    }
}

// Every length and every character that `count` strings drawn with a fixed seed show.
struct Draws {
    std::set<std::size_t> lengths;
    std::set<char> characters;
};

Draws draw(std::string_view pool, LengthBounds bounds, int count) {
    std::mt19937 engine(2024);
    Draws draws;
    for (int i = 0; i < count; ++i) {
        const std::string s = randomString(pool, bounds, engine);
        draws.lengths.insert(s.size());
        draws.characters.insert(s.begin(), s.end());
    }
    return draws;
}

std::set<char> charactersOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(RandomString, DrawsEveryLengthBetweenTheBoundsAndEveryPoolCharacter) {
    const std::string pool = characterPool({});
    const Draws draws = draw(pool, {6, 10}, 500);
    EXPECT_EQ(draws.lengths, (std::set<std::size_t>{6, 7, 8, 9, 10}));
    EXPECT_EQ(draws.characters, charactersOf(pool));
}

TEST(RandomString, KeepsToThePoolAndTheBounds) {
    struct Case {
        std::string_view pool;
        LengthBounds bounds;
        std::set<std::size_t> lengths;
    } cases[] = {
        {kDigits, {3, 3}, {3}},  // equal bounds: exactly that length
        {kSymbols, {128, 128}, {128}},
        {kDigits, {8, 5}, {8}},  // an upper bound below the lower one counts as the lower
        {"", {6, 10}, {0}},      // nothing ticked: the empty string
        {kCapitals, {-3, -1}, {0}},
    };
    for (const Case& c : cases) {
        const Draws draws = draw(c.pool, c.bounds, 50);
        EXPECT_EQ(draws.lengths, c.lengths) << c.pool;
        for (char ch : draws.characters) EXPECT_NE(c.pool.find(ch), std::string_view::npos) << ch;
    }
}

TEST(RandomString, RepeatsForTheSameSeed) {
    std::mt19937 first(99);
    std::mt19937 second(99);
    const std::string pool = characterPool({true, true, true, true});
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(randomString(pool, {3, 256}, first), randomString(pool, {3, 256}, second));
    }
}

}  // namespace
}  // namespace lumetta::tools
