#include "core/engine/spacenormaliser.h"

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

struct Candidates {
    bool tab = false;
    bool specialPair = false;  // the bytes A3 A0 or AA A5, not yet known to be characters
};

// A quick byte test that rules out most lines before characters are walked: branch-free, so
// that the compiler turns it into vector code.
Candidates findCandidates(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0) return {};
    unsigned char tab = bytes[0] == '\t';
    unsigned char specialPair = 0;
    for (std::size_t pos = 1; pos < size; ++pos) {
        tab |= static_cast<unsigned char>(bytes[pos] == '\t');
        specialPair |=
            static_cast<unsigned char>(((bytes[pos - 1] == 0xA3) & (bytes[pos] == 0xA0)) |
                                       ((bytes[pos - 1] == 0xAA) & (bytes[pos] == 0xA5)));
    }
    return {tab != 0, specialPair != 0};
}

// Index of the first TAB, A3 A0 or AA A5 character at or after character start `pos`.
std::size_t findSpecial(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            if (lead == '\t') return pos;
            ++pos;
            continue;
        }
        const std::size_t length = text::charLength(text, pos);
        if (length == 2) {
            const auto trail = static_cast<unsigned char>(text[pos + 1]);
            if ((lead == 0xA3 && trail == 0xA0) || (lead == 0xAA && trail == 0xA5)) return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view SpaceNormaliser::operator()(std::string_view text) {
    const Candidates found = findCandidates(text);
    if (!found.tab && !found.specialPair) return text;
    m_scratch.clear();
    if (found.specialPair) {
        replaceSpecials(text);
    } else {
        // A TAB is always a character of its own: no need to walk the characters.
        for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos;) {
            m_scratch.append(text.substr(0, tab));
            text.remove_prefix(tab + 1);
        }
        m_scratch.append(text);
    }
    return m_scratch;
}

bool SpaceNormaliser::mayChange(std::string_view text) {
    const Candidates found = findCandidates(text);
    return found.tab || found.specialPair;
}

void SpaceNormaliser::replaceSpecials(std::string_view text) {
    std::size_t copied = 0;
    for (std::size_t special = findSpecial(text, 0); special != std::string_view::npos;
         special = findSpecial(text, copied)) {
        m_scratch.append(text.substr(copied, special - copied));
        const bool isTab = text[special] == '\t';
        if (!isTab) m_scratch.append(text::kFullWidthSpace);
        copied = special + (isTab ? 1 : 2);
    }
    m_scratch.append(text.substr(copied));
}

// Branch-free, so that the compiler turns it into vector code.
bool tabFollowsCr(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char found = 0;
    for (std::size_t pos = 1; pos < text.size(); ++pos)
        found |= static_cast<unsigned char>((bytes[pos - 1] == '\r') & (bytes[pos] == '\t'));
    return found != 0;
}

}  // namespace lumetta::engine
