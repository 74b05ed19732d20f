#include "core/web/machinecode.h"

#include <gtest/gtest.h>

namespace lumetta::web {
namespace {

TEST(MachineCode, TakesTheDigitPairsBackwardsAndFillsUpWithZeros) {
    struct Case {
        std::uint32_t number;
        std::string code;
    } cases[] = {
        {0x1A2B3C4D, "3C2B1A"},                   // eight digits: the last pair is left out
        {0x1A2B, "2B1A00"},                       // four digits: the pair 5-6 is past the end
        {0xABCDEF, "EFCDAB"},                     // six digits, upper case
        {0x12345, "534120"},                      // five: the pair 5-6 has one character
        {0x123, "312000"},                        // three: the pair 3-4 has one character
        {0x7, "700000"},        {0x0, "000000"},  // no leading zeros, but zero itself is "0"
        {0xFFFFFFFF, "FFFFFF"}, {0x0010F00F, "0FF010"},  // "10F00F": inner zeros stay
    };
    for (const Case& c : cases) EXPECT_EQ(machineCode(c.number), c.code) << std::hex << c.number;
}

TEST(HardwareIdentifier, TakesTheFirstNonEmptyTextWithItsOwnRemovals) {
    struct Case {
        std::array<std::string, 4> texts;
        std::string identifier;
    } cases[] = {
        {{"AB-CD/EF", "12-34/56", "x-y/z", "w"}, "ABCD/EF"},  // the first loses only "-"
        {{"", "12-34/56", "x-y/z", "w"}, "123456"},           // the second "-" and "/"
        {{"", "", "x-y/z", "w"}, "x-y/z"},                    // the third as it is
        {{"", "", "", "w-/"}, "w-/"},                         // the fourth as it is
        {{"", "", "", ""}, ""},
        {{"---", "kept", "", ""}, ""},  // chosen for not being empty, then emptied
    };
    for (const Case& c : cases) EXPECT_EQ(hardwareIdentifier(c.texts), c.identifier);
}

}  // namespace
}  // namespace lumetta::web
