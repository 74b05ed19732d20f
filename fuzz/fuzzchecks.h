#pragma once
// What every fuzz target uses to state a property: a broken one prints the bytes involved as
// a C++ string literal, ready to paste into a regular test, and aborts so that libFuzzer keeps
// the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/text/codec.h"

namespace fuzzchecks {

inline void printEscaped(const char* label, std::string_view bytes) {
    std::fprintf(stderr, "%s (%zu bytes): \"", label, bytes.size());
    for (const unsigned char byte : bytes) std::fprintf(stderr, "\\x%02X", byte);
    std::fprintf(stderr, "\"\n");
}

[[noreturn]] inline void fail(const char* property) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property) {
    if (!holds) fail(property);
}

inline void requireEqual(std::string_view actual, std::string_view expected, const char* property) {
    if (actual == expected) return;
    printEscaped("expected", expected);
    printEscaped("actual  ", actual);
    fail(property);
}

// Whether every byte of `text` belongs to a character that the system's GB18030 converter
// accepts: the conversion then leaves no stray byte behind.
inline bool isValidGb18030(std::string_view text) {
    for (const auto& piece : lumetta::text::gb18030ToUtf8Pieces(text))
        if (!piece.strayBytes.empty()) return false;
    return true;
}

}  // namespace fuzzchecks
