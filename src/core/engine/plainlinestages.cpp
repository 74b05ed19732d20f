#include "core/engine/plainlinestages.h"

#include <cstring>
#include <string_view>

#include "core/engine/quotes.h"
#include "core/engine/widthwalk.h"

namespace lumetta::engine {

namespace {

constexpr std::string_view kFullStop = "\xA1\xA3";  // 。
constexpr std::string_view kEllipsis = "\xA1\xAD";  // …

// What a character that the widening puts out is to the punctuation and quote stages.
enum class Role : unsigned char {
    Plain,
    HalfWidth,  // an ASCII byte or the ideographic space: a mark after it stays ASCII
    Dot,        // ．
    FullStop,   // 。
    Ellipsis,   // …
    Comma,      // ，
    DoubleQuote,
    SingleQuote,
};

Role roleOf(unsigned char lead, unsigned char trail) {
    if (lead == 0xA1) {
        switch (trail) {
            case 0xA1:
                return Role::HalfWidth;
            case 0xA3:
                return Role::FullStop;
            case 0xAD:
                return Role::Ellipsis;
            case 0xB0:  // “
            case 0xB1:
                return Role::DoubleQuote;  // ”
            case 0xAE:                     // ‘
            case 0xAF:
                return Role::SingleQuote;  // ’
            default:
                return Role::Plain;
        }
    }
    if (lead == 0xA3) {
        switch (trail) {
            case 0xA2:
                return Role::DoubleQuote;  // ＂
            case 0xA7:
                return Role::SingleQuote;  // ＇
            case 0xAC:
                return Role::Comma;
            case 0xAE:
                return Role::Dot;
            default:
                return Role::Plain;
        }
    }
    return Role::Plain;
}

// Takes the characters of the width walk and writes what the punctuation and quote stages
// make of each, or stops the walk where the line needs those stages themselves.
//
// After the widening, the punctuation stage has full-width dots to make dots of. A run of
// them becomes an ellipsis for every three dots; two left over become one more ellipsis after
// an ellipsis and go elsewhere, one left over goes after an ellipsis and is a lone dot
// elsewhere, which converts back to a full stop unless the text in front ends in half-width
// text. Runs of more than two ellipses are cut to two. Two full stops or commas in a row, and
// a full stop after an ellipsis, are what its other steps act on, and are left to it.
//
// The quote stage hands out the double quotes in turn, and a single quote by the text on
// either side of it as the stage sees it: with its double quotes handed out, the single quotes
// before it settled and every single quote after it still ASCII.
template <bool kPunctuation, bool kQuotes>
class PlainLineWriter {
public:
    PlainLineWriter(char* out, const QuoteState& quotes)
        : m_write(out),
          m_openingDoubleDue(quotes.nextDouble.empty() || quotes.nextDouble == kOpeningDouble),
          m_openingSingleDue(quotes.nextSingle.empty() || quotes.nextSingle == kOpeningSingle) {}

    bool ascii(unsigned char byte) {
        settleDots();
        settlePendingSingle(true);
        *m_write++ = static_cast<char>(byte);
        m_previous = Role::HalfWidth;
        m_endsInHalfWidth = true;
        return true;
    }

    bool plainRun(std::string_view run) {
        startPlain();
        std::memcpy(m_write, run.data(), kLanes);
        m_write += run.size();
        return true;
    }

    bool plain(char lead, char trail) {
        startPlain();
        put(lead, trail);
        return true;
    }

    bool twoByte(char lead, char trail) {
        const Role role =
            roleOf(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
        if (role != Role::Plain) return settle(role, lead, trail);
        return plain(lead, trail);
    }

    bool other(std::string_view) { return false; }

    // The end of the line, after the last character.
    void finish() {
        settleDots();
        settlePendingSingle(true);
    }

    char* end() const { return m_write; }

    void moveOn(QuoteState& quotes) const {
        // WORKAROUND: assigning a view itself draws a false -Wrestrict warning from GCC 12.
        quotes.nextDouble = std::string(m_openingDoubleDue ? kOpeningDouble : kClosingDouble);
        quotes.nextSingle = std::string(m_openingSingleDue ? kOpeningSingle : kClosingSingle);
    }

private:
    void put(char lead, char trail) {
        m_write[0] = lead;
        m_write[1] = trail;
        m_write += 2;
    }
    void put(std::string_view character) { put(character[0], character[1]); }

    // Settles what waits for the next character, which is a plain full-width one.
    void startPlain() {
        settleDots();
        settlePendingSingle(false);
        m_previous = Role::Plain;
        m_endsInHalfWidth = false;
    }

    bool settle(Role role, char lead, char trail) {
        if constexpr (kPunctuation) {
            if (role == Role::Dot) {
                ++m_dots;  // settled with the run, at the next other character
                return true;
            }
            settleDots();
            if (role == Role::FullStop &&
                (m_previous == Role::FullStop || m_previous == Role::Ellipsis))
                return false;
            if (role == Role::Comma && m_previous == Role::Comma) return false;
        }
        // A single quote after it is ASCII when the quote stage judges the pending one.
        settlePendingSingle(role == Role::HalfWidth || role == Role::SingleQuote);
        if constexpr (kPunctuation) {
            if (role == Role::Ellipsis) {
                putEllipsis();
                return true;
            }
        }
        if constexpr (kQuotes) {
            if (role == Role::SingleQuote) {
                m_singlePending = true;
                m_singleAfterHalfWidth = m_endsInHalfWidth;
                m_previous = role;
                return true;
            }
            if (role == Role::DoubleQuote) {
                put(m_openingDoubleDue ? kOpeningDouble : kClosingDouble);
                m_openingDoubleDue = !m_openingDoubleDue;
                m_endsInHalfWidth = false;
                m_previous = role;
                return true;
            }
        }
        put(lead, trail);
        m_previous = role;
        m_endsInHalfWidth = role == Role::HalfWidth;
        return true;
    }

    // The run of dots that ended; `m_previous` is still the character in front of it.
    void settleDots() {
        if (!kPunctuation || m_dots == 0) return;
        const unsigned formed = m_dots / 3;
        const unsigned leftOver = m_dots % 3;
        m_dots = 0;
        const bool afterEllipsis = formed > 0 || m_previous == Role::Ellipsis;
        if (leftOver == 1 && !afterEllipsis) {
            const bool afterHalfWidth = m_previous == Role::HalfWidth;
            settlePendingSingle(afterHalfWidth);
            if (afterHalfWidth) {
                *m_write++ = '.';
            } else {
                put(kFullStop);
            }
            m_previous = Role::Dot;
            m_endsInHalfWidth = afterHalfWidth;
            return;
        }
        const unsigned ellipses = formed + (leftOver == 2 && afterEllipsis ? 1 : 0);
        for (unsigned i = 0; i < ellipses; ++i) putEllipsis();
    }

    void putEllipsis() {
        m_ellipses = m_previous == Role::Ellipsis ? m_ellipses + 1 : 1;
        m_previous = Role::Ellipsis;
        if (m_ellipses > 2) return;
        settlePendingSingle(false);
        put(kEllipsis);
        m_endsInHalfWidth = false;
    }

    // Single quotes open after full-width text or before it and close before it; otherwise
    // they stay apostrophes. `nextIsHalfWidth`: whether the character after the quote is
    // half-width text, or there is none.
    void settlePendingSingle(bool nextIsHalfWidth) {
        if (!kQuotes || !m_singlePending) return;
        m_singlePending = false;
        if (m_openingSingleDue && (!m_singleAfterHalfWidth || !nextIsHalfWidth)) {
            put(kOpeningSingle);
        } else if (!m_openingSingleDue && !nextIsHalfWidth) {
            put(kClosingSingle);
        } else {
            *m_write++ = '\'';
            m_endsInHalfWidth = true;
            return;
        }
        m_openingSingleDue = !m_openingSingleDue;
        m_endsInHalfWidth = false;
    }

    char* m_write;
    bool m_openingDoubleDue;
    bool m_openingSingleDue;
    // The last character as the punctuation stage sees it; the start of a line counts as
    // half-width text.
    Role m_previous = Role::HalfWidth;
    unsigned m_ellipses = 0;  // in the run that ends at m_previous
    unsigned m_dots = 0;      // in the run not yet settled
    // Whether the text put out so far ends in half-width text, as the quote stage sees it.
    bool m_endsInHalfWidth = true;
    bool m_singlePending = false;  // a single quote waits for the character after it
    bool m_singleAfterHalfWidth = false;
};

template <bool kToHalfWidth, bool kPunctuation, bool kQuotes>
bool applyAs(std::string_view line, QuoteState& quotes, std::string& out) {
    bool done = false;
    // Every character at most two bytes after widening, and the stages keep the length of
    // every character they settle here or shorten it.
    out.resize_and_overwrite(line.size() * 2, [&](char* const start, std::size_t) {
        PlainLineWriter<kPunctuation, kQuotes> writer(start, quotes);
        done = walkConvertedWidths<kToHalfWidth, true>(line, writer);
        if (!done) return std::size_t{0};
        writer.finish();
        if constexpr (kQuotes) writer.moveOn(quotes);
        return static_cast<std::size_t>(writer.end() - start);
    });
    return done;
}

using Apply = bool (*)(std::string_view, QuoteState&, std::string&);

// By the options fullToHalfWidth, fixPunctuation and fixQuotes, in that order of bits; the
// walk does not serve the widening alone.
constexpr Apply kApplyBy[] = {
    nullptr,
    nullptr,
    applyAs<false, true, false>,
    applyAs<true, true, false>,
    applyAs<false, false, true>,
    applyAs<true, false, true>,
    applyAs<false, true, true>,
    applyAs<true, true, true>,
};

}  // namespace

bool plainLineStagesServe(const TypesetOptions& options) {
    return options.halfToFullWidth && (options.fixPunctuation || options.fixQuotes) &&
           !options.cornerQuotes;
}

bool applyPlainLineStages(std::string_view line, const TypesetOptions& options, QuoteState& quotes,
                          std::string& out) {
    if (!plainLineStagesServe(options)) return false;
    const unsigned index = (options.fullToHalfWidth ? 1u : 0u) |
                           (options.fixPunctuation ? 2u : 0u) | (options.fixQuotes ? 4u : 0u);
    return kApplyBy[index](line, quotes, out);
}

}  // namespace lumetta::engine
