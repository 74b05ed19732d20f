#include "core/engine/spacenormaliser.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::engine {
namespace {

const std::string kFullWidthSpace = "\xA1\xA1";

// The byte test looks at a line in blocks; a tab or a special space is found wherever it lies,
// also in the first and last pair of bytes and where blocks meet or overlap.
TEST(SpaceNormaliser, NormalisesTabsAndSpecialSpacesAtEveryPlace) {
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, 'x');
        SpaceNormaliser normalise;
        EXPECT_FALSE(SpaceNormaliser::mayChange(plain)) << length;
        EXPECT_EQ(normalise(plain).data(), plain.data()) << "unchanged text is not copied";
        for (std::size_t at = 0; at <= length; ++at) {
            const std::string before = plain.substr(0, at);
            const std::string after = plain.substr(at);
            for (const std::string special : {"\t", "\xA3\xA0", "\xAA\xA5"}) {
                const std::string line = before + special + after;
                const std::string expected =
                    before + (special == "\t" ? "" : kFullWidthSpace) + after;
                EXPECT_TRUE(SpaceNormaliser::mayChange(line)) << at << " of " << line.size();
                EXPECT_EQ(normalise(line), expected) << at << " of " << line.size();
            }
        }
    }
}

// The bytes A3 A0 that end one character and start the next are no special space.
TEST(SpaceNormaliser, KeepsSpecialBytesAcrossCharacters) {
    const std::string line = std::string(20, 'x') + "\xB0\xA3\xA0\xA1" + std::string(20, 'x');
    SpaceNormaliser normalise;
    EXPECT_EQ(normalise(line), line);
}

}  // namespace
}  // namespace lumetta::engine
