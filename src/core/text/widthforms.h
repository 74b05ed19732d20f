#pragma once
// The plain mapping between the full-width forms U+FF01-U+FF5E and U+3000 and the ASCII
// characters 0x21-0x7E and the space, on GB18030 text. Every other character stays.

#include <optional>
#include <string>
#include <string_view>

namespace lumetta::text {

// Every full-width form becomes its ASCII partner.
std::string halfWidthForms(std::string_view text);

// Every ASCII character 0x21-0x7E and the ASCII space become their full-width partners.
std::string fullWidthForms(std::string_view text);

// The ASCII partner (one byte) of a full-width form, or nothing for any other character.
std::optional<std::string_view> halfWidthPartner(std::string_view character);

}  // namespace lumetta::text
