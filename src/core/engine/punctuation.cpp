#include "core/engine/punctuation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "core/engine/noise.h"
#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

constexpr std::string_view kEllipsis = "\xA1\xAD";  // …

struct Replacement {
    std::string_view pattern;
    std::string_view replacement;
};

// After the runs of dots: two full stops make an ellipsis, and one after an ellipsis goes.
constexpr Replacement kFullStopRepairs[] = {
    {"\xA1\xA3\xA1\xA3", "\xA1\xAD\xA1\xAD"},  // 。。 to ……
    {"\xA1\xAD\xA1\xA3", "\xA1\xAD"},          // …。 to …
};

constexpr Replacement kParenthesisRepairs[] = {
    {"(", "\xA3\xA8"},  // （
    {")", "\xA3\xA9"},  // ）
};

// A run of `character`s as long as `tooLong` or longer is cut down to one `character` fewer than
// `tooLong` holds.
struct RunCap {
    std::string_view character;
    std::string_view tooLong;
};

constexpr RunCap kEllipsisCap = {"\xA1\xAD", "\xA1\xAD\xA1\xAD\xA1\xAD"};  // ……… to ……
constexpr RunCap kCommaCap = {"\xA3\xAC", "\xA3\xAC\xA3\xAC"};             // ，， to ，

// What a line holds that some step acts on, judged from single bytes and from pairs of adjacent
// bytes. A pattern longer than two bytes is announced by a pair inside it, which the step's own
// search then confirms: a false alarm only costs a step that finds nothing to change.
enum Trigger : unsigned {
    kFullWidthDot = 1u << 0,  // ．
    kDotRun = 1u << 1,        // ..  ….
    kFullStopPair = 1u << 2,  // 。。  …。
    kParenthesis = 1u << 3,   // ( )
    kEllipsisRun = 1u << 4,   // ………
    kCommaRun = 1u << 5,      // ，，
    kBookTitle = 1u << 6,     // < >
    kDot = 1u << 7,
    kComma = 1u << 8,
    kQuestionMark = 1u << 9,
    kExclamationMark = 1u << 10,
    kColon = 1u << 11,
    kSemicolon = 1u << 12,
};

constexpr unsigned kAnyMark =
    kDot | kComma | kQuestionMark | kExclamationMark | kColon | kSemicolon;

struct MarkConversion {
    char ascii;
    std::string_view fullWidth;
    Trigger trigger;      // the mark is in the line
    unsigned runTrigger;  // converting the mark beside its full-width form makes such a run
};

// In this order: a converted mark is full-width text, so the marks handled after it convert
// when they follow it. The runs of commas are cut between the comma and the question mark.
constexpr MarkConversion kMarkConversions[] = {
    {'.', "\xA1\xA3", kDot, 0},              // 。
    {',', "\xA3\xAC", kComma, kCommaRun},    // ，
    {'?', "\xA3\xBF", kQuestionMark, 0},     // ？
    {'!', "\xA3\xA1", kExclamationMark, 0},  // ！
    {':', "\xA3\xBA", kColon, 0},            // ：
    {';', "\xA3\xBB", kSemicolon, 0},        // ；
};
constexpr auto kMarksBeforeCommaCap = std::span(kMarkConversions).first(2);
constexpr auto kMarksAfterCommaCap = std::span(kMarkConversions).subspan(2);

// The pairs of adjacent bytes that announce a step, whether or not they are characters.
struct PairTrigger {
    unsigned char before;
    unsigned char byte;
    unsigned triggers;
};

constexpr PairTrigger kPairTriggers[] = {
    {'.', '.', kDotRun},                         // ..
    {0xAD, '.', kDotRun},                        // ….
    {0xA3, 0xAE, kFullWidthDot},                 // ．
    {0xA3, 0xA1, kFullStopPair},                 // 。。
    {0xAD, 0xA1, kFullStopPair | kEllipsisRun},  // …。  ………
    {0xAC, 0xA3, kCommaRun},                     // ，，
};

// Whether a byte may be an ASCII mark: every mark lies in 0x21-0x3F.
constexpr unsigned char mayBeMark(unsigned char byte) {
    return static_cast<unsigned char>(byte - 0x21) < 0x1F;
}

// The pairs that a line without ASCII marks may hold: those of full-width bytes.
constexpr bool isFullWidthPair(const PairTrigger& pair) {
    return !mayBeMark(pair.before) && !mayBeMark(pair.byte);
}
constexpr auto kFullWidthPairs = [] {
    std::array<PairTrigger, std::ranges::count_if(kPairTriggers, isFullWidthPair)> pairs{};
    std::ranges::copy_if(kPairTriggers, pairs.begin(), isFullWidthPair);
    return pairs;
}();

// Each byte that starts a pair has a class of its own; every other byte is kOtherByte.
constexpr unsigned char kOtherByte = 0;
constexpr std::size_t kByteClassCount = std::size(kPairTriggers) + 1;  // room to spare

constexpr std::array<unsigned char, 256> kByteClasses = [] {
    std::array<unsigned char, 256> table{};
    unsigned char next = 1;
    for (const PairTrigger& pair : kPairTriggers)
        if (table[pair.before] == 0) table[pair.before] = next++;
    return table;
}();

// The triggers of a byte, given the class of the byte before it.
constexpr auto kTriggersAfter = [] {
    std::array<unsigned, 256> single{};
    single['('] = single[')'] = kParenthesis;
    single['<'] = single['>'] = kBookTitle;
    for (const MarkConversion& mark : kMarkConversions)
        single[static_cast<unsigned char>(mark.ascii)] = mark.trigger;
    std::array<std::array<unsigned, 256>, kByteClassCount> table{};
    for (auto& row : table) row = single;
    for (const PairTrigger& pair : kPairTriggers)
        table[kByteClasses[pair.before]][pair.byte] |= pair.triggers;
    return table;
}();

// One walk over the bytes instead of a search per step: most lines hold few triggers.
unsigned walkForTriggers(std::string_view line) {
    unsigned found = 0;
    unsigned char before = kOtherByte;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        found |= kTriggersAfter[before][byte];
        before = kByteClasses[byte];
    }
    return found;
}

// The triggers of a line, found in lanes where the line holds no ASCII mark: then only the
// pairs of bytes are left to tell apart, and a line of Chinese text, its ASCII widened or
// absent, is judged without a look-up per byte.
unsigned findTriggers(std::string_view line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    if (line.size() <= text::kLanes || mayBeMark(bytes[0])) return walkForTriggers(line);
    unsigned char marks[text::kLanes] = {};
    unsigned char pairs[kFullWidthPairs.size()][text::kLanes] = {};
    // The pair of bytes that ends at each position of a block.
    const auto testBlock = [&](std::size_t first) {
        for (std::size_t lane = 0; lane < text::kLanes; ++lane) {
            const unsigned char before = bytes[first + lane - 1];
            const unsigned char byte = bytes[first + lane];
            marks[lane] |= mayBeMark(byte);
            for (std::size_t k = 0; k < kFullWidthPairs.size(); ++k)
                pairs[k][lane] |=
                    (before == kFullWidthPairs[k].before) & (byte == kFullWidthPairs[k].byte);
        }
    };
    const std::size_t lastBlock = line.size() - text::kLanes;
    for (std::size_t first = 1; first < lastBlock; first += text::kLanes) testBlock(first);
    testBlock(lastBlock);
    if (text::anyLaneSet(marks)) return walkForTriggers(line);
    unsigned found = 0;
    for (std::size_t k = 0; k < kFullWidthPairs.size(); ++k)
        if (text::anyLaneSet(pairs[k])) found |= kFullWidthPairs[k].triggers;
    return found;
}

// Every three dots of a run become an ellipsis, from the left: six dots make two ellipses and
// three one, and the one or two dots left over stay at the end of the run. The dot lies inside
// no character, so the runs are found byte by byte. Returns whether the line changed.
bool formEllipses(std::string& line) {
    std::size_t run = line.find("...");
    if (run == std::string::npos) return false;
    std::string out;
    out.reserve(line.size());
    std::size_t copied = 0;
    for (; run != std::string::npos; run = line.find("...", copied)) {
        const std::size_t end = std::min(line.find_first_not_of('.', run), line.size());
        out.append(line, copied, run - copied);
        for (std::size_t i = 0; i < (end - run) / 3; ++i) out.append(kEllipsis);
        out.append((end - run) % 3, '.');
        copied = end;
    }
    out.append(line, copied);
    line = std::move(out);
    return true;
}

// The one or two dots left of a run after formEllipses: right after an ellipsis, two become a
// second ellipsis and one is dropped; elsewhere two are dropped and one stays. The ellipsis
// must be a whole character of the line as formEllipses left it (one formed right after a
// stray lead byte is not), which is how the replacements one after the other would see it.
// Returns whether the line changed.
bool settleLeftoverDots(std::string& line) {
    text::CharStartChecker charStarts(line);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t run = line.find('.'); run != std::string::npos;) {
        const std::size_t dots = run + 1 < line.size() && line[run + 1] == '.' ? 2 : 1;
        const bool afterEllipsis =
            run >= kEllipsis.size() &&
            line.compare(run - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0 &&
            charStarts.isCharStart(run - kEllipsis.size());
        if (dots == 2 || afterEllipsis) {
            out.append(line, copied, run - copied);
            if (dots == 2 && afterEllipsis) out.append(kEllipsis);
            copied = run + dots;
        }
        run = line.find('.', run + dots);
    }
    if (copied == 0) return false;  // only lone dots that stay
    out.append(line, copied);
    line = std::move(out);
    return true;
}

// ． becomes a dot wherever it is a whole character, in place: the line only shrinks. Whether a
// candidate starts a character is told from the bytes in front of it, back to and including
// the previous candidate; those are still the line's own, since a match is written (with the
// stretch before it) only once the next one has been judged. Returns whether any changed.
bool replaceFullWidthDots(std::string& line) {
    constexpr std::size_t kNone = std::string::npos;
    char* const bytes = line.data();
    const std::size_t size = line.size();
    std::size_t write = 0;
    std::size_t copied = 0;
    std::size_t knownStart = 0;
    std::size_t pending = kNone;  // a match not yet written
    const auto writePending = [&] {
        std::memmove(bytes + write, bytes + copied, pending - copied);
        write += pending - copied;
        bytes[write++] = '.';
        copied = pending + 2;
    };
    // Both bytes compared at once: A3 alone leads every full-width mark.
    const std::uint16_t fullWidthDot = text::bytePairAt("\xA3\xAE");
    for (std::size_t at = 0; at + 1 < size; ++at) {
        if (text::bytePairAt(bytes + at) != fullWidthDot ||
            !text::startsCharacterByPairs(line, at, knownStart))
            continue;
        if (pending != kNone) writePending();
        pending = at++;
    }
    if (pending == kNone) return false;
    writePending();
    std::memmove(bytes + write, bytes + copied, size - copied);
    line.resize(write + size - copied);
    return true;
}

// Whether a dot follows a dot or the bytes of an ellipsis: the pairs that announce kDotRun.
bool holdsDotRun(std::string_view line) {
    for (std::size_t dot = line.find('.', 1); dot != std::string_view::npos;
         dot = line.find('.', dot + 1)) {
        if (line[dot - 1] == '.' || line[dot - 1] == '\xAD') return true;
    }
    return false;
}

// Full-width dots become dots, and runs of dots ellipses. Each part runs when `found` or a
// change before it calls for it. Afterwards `found` names at least what the line holds (a
// trigger too many only costs a search). Returns whether the line changed.
bool repairDotRuns(std::string& line, unsigned& found) {
    const bool dotsReplaced = (found & kFullWidthDot) && replaceFullWidthDots(line);
    // Most lines hold lone full-width dots: a new dot then adds the trigger of a dot and no
    // other, unless it meets a dot or an ellipsis, and the runs of dots are left alone.
    if (!(found & kDotRun) && !(dotsReplaced && holdsDotRun(line))) {
        if (dotsReplaced) found |= kDot;
        return dotsReplaced;
    }
    bool changed = formEllipses(line) || dotsReplaced;
    changed = settleLeftoverDots(line) || changed;
    if (changed) found = findTriggers(line);
    return changed;
}

// Whether the bytes of 。。 or …。 stand anywhere in the line: the pair of bytes that announces
// them also stands in ！ and 。“, so it is checked before the searches for whole characters.
// Branch-free, in lanes: A3 and A1 are too common in Chinese text for a test per byte to pay.
bool holdsFullStopPair(std::string_view line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    // Whether the four bytes that end at `last` are those of 。。 or …。.
    const auto endsThere = [bytes](std::size_t last) {
        return static_cast<unsigned char>((bytes[last] == 0xA3) & (bytes[last - 1] == 0xA1) &
                                          (bytes[last - 3] == 0xA1) &
                                          ((bytes[last - 2] == 0xA3) | (bytes[last - 2] == 0xAD)));
    };
    constexpr std::size_t kFirstLast = 3;
    if (line.size() < kFirstLast + text::kLanes) {
        unsigned char holds = 0;
        for (std::size_t last = kFirstLast; last < line.size(); ++last) holds |= endsThere(last);
        return holds != 0;
    }
    unsigned char holds[text::kLanes] = {};
    const auto testBlock = [&](std::size_t first) {
        for (std::size_t lane = 0; lane < text::kLanes; ++lane)
            holds[lane] |= endsThere(first + lane);
    };
    const std::size_t lastBlock = line.size() - text::kLanes;
    for (std::size_t first = kFirstLast; first < lastBlock; first += text::kLanes) testBlock(first);
    testBlock(lastBlock);
    return text::anyLaneSet(holds);
}

// Cuts every run of more than `maxRun` consecutive `character`s down to `maxRun`. Replacing
// maxRun + 1 of them by maxRun over and over ends in the same place, since a run of n > maxRun
// shrinks to n - n / (maxRun + 1), which is never below maxRun.
std::string capRuns(std::string line, const RunCap& cap) {
    // The pair of bytes that announces a run stands in many more lines than the run: the
    // bytes are looked for before the characters.
    if (!text::containsBytes(line, cap.tooLong)) return line;
    // The first match starts its run: a match one character earlier would come first.
    const std::size_t first = text::findIndex(line, cap.tooLong);
    if (first == std::string::npos) return line;
    const std::size_t maxRun = cap.tooLong.size() / cap.character.size() - 1;
    std::string out(line, 0, first);
    std::size_t copied = first;
    std::size_t run = 0;
    for (std::size_t pos = first; pos < line.size();) {
        const std::size_t length = text::charLength(line, pos);
        if (std::string_view(line).substr(pos, length) != cap.character) {
            run = 0;
        } else if (++run > maxRun) {
            out.append(line, copied, pos - copied);
            copied = pos + length;
        }
        pos += length;
    }
    out.append(line, copied);
    return out;
}

// Converts some kinds of marks in one walk over the line, with the outcome of a walk per kind in
// the order given: a mark follows full-width text when the text in front of it, with the
// marks of its own and the earlier kinds already decided and the later kinds still ASCII, does
// not end in half-width text. Each kind keeps its own view of that text: a mark of a later kind
// is an ASCII character there, so its view starts afresh after it. The marks are bytes below
// 0x40 that no character contains, so a byte equal to a mark is the mark itself.
//
// Only the kinds in `found` are looked for, and `found` gains the runs that conversions start.
// Returns false when no mark converts; else `out` holds the new line.
bool convertMarksAfterFullWidth(std::string_view line, std::span<const MarkConversion> marks,
                                unsigned& found, std::string& out) {
    // The kinds in the line, each with its next mark and its view; most lines hold one or two.
    struct Kind {
        const MarkConversion* mark;
        std::size_t next;
        HalfWidthEndTracker view;
    };
    std::array<Kind, std::size(kMarkConversions)> kinds;
    std::size_t kindCount = 0;
    for (const MarkConversion& mark : marks) {
        if (!(found & mark.trigger)) continue;
        const std::size_t next = line.find(mark.ascii);
        if (next != line.npos) kinds[kindCount++] = {&mark, next, {}};
    }
    bool rebuilt = false;    // until a mark converts, the text in front of a mark is the line's
    std::size_t copied = 0;  // once rebuilt, the line's bytes before this index are in `out`
    for (;;) {
        Kind* kind = nullptr;
        for (std::size_t i = 0; i < kindCount; ++i)
            if (kinds[i].next != line.npos && (kind == nullptr || kinds[i].next < kind->next))
                kind = &kinds[i];
        if (kind == nullptr) break;
        const std::size_t at = kind->next;
        const MarkConversion& mark = *kind->mark;
        if (rebuilt) out.append(line, copied, at - copied);
        if (!kind->view.endsInHalfWidth(rebuilt ? std::string_view(out) : line.substr(0, at))) {
            if (!rebuilt) {
                out.clear();
                out.reserve(line.size() + line.size() / 2);
                out.append(line, 0, at);
                rebuilt = true;
            }
            if (mark.runTrigger != 0 && (std::string_view(out).ends_with(mark.fullWidth) ||
                                         line.substr(at + 1).starts_with(mark.fullWidth)))
                found |= mark.runTrigger;
            out.append(mark.fullWidth);
        } else if (rebuilt) {
            out.push_back(mark.ascii);
        }
        copied = at + 1;
        const std::size_t after = rebuilt ? out.size() : copied;
        for (Kind* earlier = kinds.data(); earlier != kind; ++earlier)
            earlier->view.restartAt(after);
        kind->next = line.find(mark.ascii, copied);
    }
    if (rebuilt) out.append(line, copied);
    return rebuilt;
}

// The marks after full-width text, with the runs of commas cut between the comma and the
// question mark. Where there is no such run, the walks for all six kinds can be one.
// Most lines convert a mark: they are built in the scratch room.
std::string convertMarks(std::string line, unsigned& found) {
    std::string& converted = text::lineScratch();
    if (!(found & kCommaRun)) {
        const bool changed = convertMarksAfterFullWidth(line, kMarkConversions, found, converted);
        if (!(found & kCommaRun)) {
            if (changed) line.swap(converted);
            return line;
        }
    }
    if (convertMarksAfterFullWidth(line, kMarksBeforeCommaCap, found, converted))
        line.swap(converted);
    line = capRuns(std::move(line), kCommaCap);
    if (convertMarksAfterFullWidth(line, kMarksAfterCommaCap, found, converted))
        line.swap(converted);
    return line;
}

// A pair "<<" or ">>" that no third such byte touches becomes a book-title mark; longer runs
// are left alone. The bytes are below 0x40, so none of them lies inside a character.
std::string convertBookTitleMarks(std::string line) {
    if (line.find("<<") == std::string::npos && line.find(">>") == std::string::npos) return line;
    std::string out;
    out.reserve(line.size());
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const char byte = line[pos];
        if (byte != '<' && byte != '>') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < line.size() && line[end] == byte) ++end;
        if (end - pos == 2) {
            out.append(line, copied, pos - copied);
            out.append(byte == '<' ? "\xA1\xB6" : "\xA1\xB7");  // 《 》
            copied = end;
        }
        pos = end;
    }
    out.append(line, copied);
    return out;
}

}  // namespace

// The steps run in their fixed order, each over the whole line as the steps before left it: dots
// and full stops, parentheses, runs of ellipses, ASCII marks with runs of commas, book titles.
// A step runs only when the line holds what it acts on.
std::string repairPunctuation(std::string line) {
    unsigned found = findTriggers(line);
    if (found == 0) return line;
    if (found & (kFullWidthDot | kDotRun)) repairDotRuns(line, found);
    if ((found & kFullStopPair) && holdsFullStopPair(line)) {
        // Ellipses made here may meet others.
        for (const Replacement& repair : kFullStopRepairs)
            if (text::replaceAllIn(line, repair.pattern, repair.replacement)) found |= kEllipsisRun;
    }
    if (found & kParenthesis) {
        for (const Replacement& repair : kParenthesisRepairs)
            text::replaceAllIn(line, repair.pattern, repair.replacement);
    }
    if (found & kEllipsisRun) line = capRuns(std::move(line), kEllipsisCap);
    // A comma before another full-width mark announces a run of commas too: without the run
    // itself, the marks convert in one walk.
    if ((found & kCommaRun) && !text::containsBytes(line, kCommaCap.tooLong)) found &= ~kCommaRun;
    if (found & (kAnyMark | kCommaRun)) line = convertMarks(std::move(line), found);
    if (found & kBookTitle) line = convertBookTitleMarks(std::move(line));
    return line;
}

}  // namespace lumetta::engine
