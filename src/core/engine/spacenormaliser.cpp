#include "core/engine/spacenormaliser.h"

#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

struct Candidates {
    bool tab = false;
    bool specialPair = false;  // the bytes A3 A0 or AA A5, not yet known to be characters
};

bool isSpecialPair(unsigned char first, unsigned char second) {
    return ((first == 0xA3) & (second == 0xA0)) | ((first == 0xAA) & (second == 0xA5));
}

// A quick byte test that rules out most lines before characters are walked, byte by byte.
Candidates findCandidatesByByte(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0) return {};
    bool tab = bytes[0] == '\t';
    bool specialPair = false;
    for (std::size_t pos = 1; pos < size; ++pos) {
        tab |= bytes[pos] == '\t';
        specialPair |= isSpecialPair(bytes[pos - 1], bytes[pos]);
    }
    return {tab, specialPair};
}

using text::anyLaneSet;
using text::kLanes;

// The same test in blocks of kLanes byte pairs, each pair a lane of its own and the last block
// overlapping the one before, which the compiler turns into vector code without a tail of
// single bytes: lines are short, and that tail cost more than the rest of the test.
Candidates findCandidates(std::string_view text) {
    if (text.size() <= kLanes) return findCandidatesByByte(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char tabs[kLanes] = {};
    unsigned char specialPairs[kLanes] = {};
    const auto testBlock = [&](std::size_t start) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const unsigned char first = bytes[start + lane];
            const unsigned char second = bytes[start + lane + 1];
            tabs[lane] |= static_cast<unsigned char>(second == '\t');
            specialPairs[lane] |= static_cast<unsigned char>(isSpecialPair(first, second));
        }
    };
    const std::size_t lastStart = text.size() - 1 - kLanes;  // the block of the last pair
    for (std::size_t start = 0; start < lastStart; start += kLanes) testBlock(start);
    testBlock(lastStart);
    return {bytes[0] == '\t' || anyLaneSet(tabs), anyLaneSet(specialPairs)};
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

}  // namespace lumetta::engine
