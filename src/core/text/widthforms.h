#pragma once
// The plain mapping between the full-width forms U+FF01-U+FF5E and U+3000 and the ASCII
// characters 0x21-0x7E and the space, on GB18030 text. Every other character stays.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::text {

// Every full-width form becomes its ASCII partner.
std::string halfWidthForms(std::string_view text);

// Every ASCII character 0x21-0x7E and the ASCII space become their full-width partners.
std::string fullWidthForms(std::string_view text);

// A map from two-byte characters to one ASCII byte each; every other character stays.
class AsciiForTwoByte {
public:
    void set(char lead, char trail, char ascii) {
        m_ascii[index(lead, trail)] = ascii;
        m_leadUsed[static_cast<unsigned char>(lead)] = true;
    }

    // The ASCII byte for the character, or '\0'. Most characters are settled by their lead
    // byte alone, which spares a look into the large table.
    char operator()(char lead, char trail) const {
        return m_leadUsed[static_cast<unsigned char>(lead)] ? m_ascii[index(lead, trail)] : '\0';
    }

private:
    static std::size_t index(char lead, char trail) {
        return static_cast<std::size_t>(static_cast<unsigned char>(lead)) << 8 |
               static_cast<unsigned char>(trail);
    }

    std::array<bool, 0x100> m_leadUsed{};
    std::array<char, 0x10000> m_ascii{};
};

// The map of halfWidthForms: every full-width form to its ASCII partner.
const AsciiForTwoByte& halfWidthMap();

// The map of fullWidthForms: the two bytes of the full-width partner of each ASCII character
// 0x20-0x7E.
class FullWidthForAscii {
public:
    static bool hasForm(unsigned char ascii) { return ascii >= kFirst && ascii <= kLast; }
    // `ascii` must have a form.
    const char* operator()(unsigned char ascii) const { return m_forms[ascii - kFirst].data(); }
    void set(unsigned char ascii, char lead, char trail) {
        m_forms[ascii - kFirst] = {lead, trail};
    }

private:
    static constexpr unsigned char kFirst = 0x20;  // the space, paired with U+3000
    static constexpr unsigned char kLast = 0x7E;
    std::array<std::array<char, 2>, kLast - kFirst + 1> m_forms{};
};

const FullWidthForAscii& fullWidthMap();

// Every two-byte character that `map` names becomes its ASCII byte, in place (the text only
// shrinks); everything else stays.
void narrowTwoByteCharacters(std::string& text, const AsciiForTwoByte& map);

}  // namespace lumetta::text
