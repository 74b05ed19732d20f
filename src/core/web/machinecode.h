#pragma once
// The two machine fields of the news request: a six-character code from the machine number and
// a hardware identifier from the machine's identification texts. Both take values the caller
// has already made anonymous (hashes); nothing here reads the machine.

#include <array>
#include <cstdint>
#include <string>

namespace lumetta::web {

// The machine number as upper-case hexadecimal without leading zeros, its characters 5-6,
// 3-4 and 1-2 (1-based) in that order, filled up with "0" to six characters:
// 0x1A2B3C4D gives "3C2B1A", 0x1A2B gives "2B1A00".
std::string machineCode(std::uint32_t machineNumber);

// The first non-empty of the four texts, with every "-" removed if it is the first and every
// "-" and "/" if it is the second; the third and fourth are taken as they are. Empty when all
// four are.
std::string hardwareIdentifier(const std::array<std::string, 4>& identificationTexts);

}  // namespace lumetta::web
