#pragma once
// Noise removal: half-width characters at the start or end of a line (GB18030, no CR LF).

#include <string>
#include <string_view>

namespace lumetta::engine {

// The same two removals as views into `line`: noise is only ever cut from the ends.
std::string_view withoutLeadingNoise(std::string_view line);
std::string_view withoutTrailingNoise(std::string_view line);

// Drops the leading bytes 0x01-0x7F. The full-width space is not noise at the start.
std::string removeLeadingNoise(std::string line);

// Drops the trailing characters that are ASCII (NUL included) or the full-width space A1 A1.
// Stray bytes are not noise. The result is never longer than the input.
std::string removeTrailingNoise(std::string line);

// True when `text` is empty or its last character is ASCII or the full-width space, that is
// when removeTrailingNoise would shorten it.
bool endsInHalfWidth(std::string_view text);

// The test of endsInHalfWidth for one character's bytes.
bool isTrailingNoiseChar(std::string_view character);

}  // namespace lumetta::engine
