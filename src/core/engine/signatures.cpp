#include "core/engine/signatures.h"

#include <cstdio>

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

std::string twoDigits(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

struct DateMacro {
    std::string_view name;
    std::string (*format)(const LocalTime&);
};

const DateMacro kDateMacros[] = {
    {"#YYYY", [](const LocalTime& t) { return std::to_string(t.year); }},
    {"#MM", [](const LocalTime& t) { return twoDigits(t.month); }},
    {"#DD", [](const LocalTime& t) { return twoDigits(t.day); }},
    {"#HH", [](const LocalTime& t) { return twoDigits(t.hour); }},
    {"#II", [](const LocalTime& t) { return twoDigits(t.minute); }},
    {"#SS", [](const LocalTime& t) { return twoDigits(t.second); }},
};

}  // namespace

std::string expandDateMacros(std::string_view templateText, const LocalClock& clock) {
    std::string expanded(templateText);
    for (const DateMacro& macro : kDateMacros)
        expanded = text::replaceAll(expanded, macro.name, macro.format(clock()));
    return expanded;
}

void stripOldSignatures(text::ByteBuffer& buffer, const LastSignatures& last) {
    if (!last.lastHead.empty() && buffer.startsWith(last.lastHead)) {
        // The CR LF that addSignatures put behind the head goes with it, but only when it is
        // still there: bytes of the text itself are never taken for it.
        const bool crLfFollows = buffer.view().substr(last.lastHead.size(), 2) == text::kCrLf;
        buffer.removeFront(last.lastHead.size() + (crLfFollows ? 2 : 0));
    }
    if (!last.lastTail.empty() && buffer.endsWith(last.lastTail)) {
        // The bytes may end the text by accident in the middle of a character; only a match
        // that starts on a character is the old signature.
        const std::size_t start = buffer.length() - last.lastTail.size();
        if (text::CharStartChecker(buffer.view()).isCharStart(start))
            buffer.removeBack(last.lastTail.size());
    }
}

void addSignatures(text::ByteBuffer& buffer, const TypesetOptions& options, LastSignatures& last,
                   const LocalClock& clock) {
    if (!options.headSignature.empty()) {
        last.lastHead = expandDateMacros(options.headSignature, clock);
        buffer.prepend(last.lastHead + std::string(text::kCrLf));
    }
    if (!options.tailSignature.empty()) {
        last.lastTail = expandDateMacros(options.tailSignature, clock);
        buffer.append(text::kCrLf);
        buffer.append(last.lastTail);
    }
}

}  // namespace lumetta::engine
