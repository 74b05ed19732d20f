// libFuzzer target for typesetText.
//
// The first three bytes of an input choose the run, the rest is the text:
//   bytes 0 and 1  one bit per engine flag, in the order of kEngineFlags;
//   byte 2         bit 0 signatures on (short templates with date macros), bit 1 batch mode,
//                  bits 2 and 3 both set: the script conversions may run (see below),
//                  bit 7 layout mode: the default options (bit 0 of byte 0 off: the variant
//                  that indents with ASCII spaces), and a second run must change nothing.
// Every input is typeset, then its output typeset again on the same EngineState, so that the
// second run strips the signatures the first one added and continues the quote pairing.
//
// Besides the sanitizers' findings, these properties abort the run when broken:
//   - text that is valid GB18030 comes out valid GB18030, whatever the options: no stage
//     splits a character or leaves half of one behind;
//   - all flags off, signatures off: the output is the input with A3 A0 and AA A5 turned into
//     A1 A1, tabs deleted and trailing line breaks removed, nothing else (no byte lost);
//   - layout mode: typesetting the output again gives the same text, both on the same
//     EngineState and, without signatures, on a fresh one (as after a reset);
//   - with a width conversion on, the one-walk conversion of the text equals the two
//     conversions one after the other.
//
// The script conversions run only when two extra bits agree: the conversion library is not
// instrumented (the fuzzer learns nothing inside it) and it costs far more per byte than every
// other stage, while its output is ordinary text for the stages after it. Inputs with both bits
// set (a quarter of all control bytes) still send converted text on through tail clean-up,
// rejoining and signatures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/engine/enginestate.h"
#include "core/engine/typeset.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"
#include "core/engine/widthconversion.h"
#include "core/text/textprimitives.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::isValidGb18030;
using fuzzchecks::require;
using fuzzchecks::requireEqual;
using lumetta::engine::TypesetOptions;

// The sixteen flags the engine reads; the other four belong to the editor run and the shell.
constexpr std::array<bool TypesetOptions::*, 16> kEngineFlags{
    &TypesetOptions::fullWidthIndent,    &TypesetOptions::indentParagraphs,
    &TypesetOptions::trimParagraphs,     &TypesetOptions::fixLineBreaks,
    &TypesetOptions::blankLineBetween,   &TypesetOptions::twoBlankLinesBetween,
    &TypesetOptions::joinBrokenLines,    &TypesetOptions::toTraditional,
    &TypesetOptions::toSimplified,       &TypesetOptions::fullToHalfWidth,
    &TypesetOptions::halfToFullWidth,    &TypesetOptions::fixPunctuation,
    &TypesetOptions::fixQuotes,          &TypesetOptions::stripLeadingNoise,
    &TypesetOptions::stripTrailingNoise, &TypesetOptions::indentBlankLines,
};

constexpr std::size_t kHeaderBytes = 3;
constexpr unsigned kSignaturesBit = 0x01;
constexpr unsigned kBatchModeBit = 0x02;
constexpr unsigned kScriptConversionBits = 0x0C;
constexpr unsigned kLayoutModeBit = 0x80;

struct Run {
    TypesetOptions options;
    bool batchMode = false;
    bool layoutMode = false;
    std::string text;
};

Run decode(const std::uint8_t* data, std::size_t size) {
    Run run;
    const unsigned flagBits = data[0] | (data[1] << 8);
    const unsigned control = data[2];
    run.text.assign(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
    run.batchMode = control & kBatchModeBit;
    run.layoutMode = control & kLayoutModeBit;

    if (run.layoutMode) {
        run.options = lumetta::engine::defaultOptions();
        run.options.fullWidthIndent = flagBits & 1;
        // In text that is no valid GB18030, deleting a tab can join a stray A3 and A0 into the
        // byte pair that the next run turns into a full-width space: such text has a fixed
        // point only without its tabs. In valid text a tab never lies between two halves.
        if (!isValidGb18030(run.text)) std::erase(run.text, '\t');
    } else {
        for (std::size_t i = 0; i < kEngineFlags.size(); ++i)
            run.options.*kEngineFlags[i] = (flagBits >> i) & 1;
        if ((control & kScriptConversionBits) != kScriptConversionBits) {
            run.options.toTraditional = false;
            run.options.toSimplified = false;
        }
    }

    if (control & kSignaturesBit) {
        run.options.signaturesEnabled = true;
        run.options.headSignature = "#YYYY-#MM-#DD \xC7\xA9\xC3\xFB";  // 签名
        run.options.tailSignature = "\r\n\xA1\xAA #HH:#II:#SS\r\n";    // —
    }
    return run;
}

bool anyEngineFlag(const TypesetOptions& options) {
    for (const auto flag : kEngineFlags)
        if (options.*flag) return true;
    return false;
}

// What the engine makes of a text with every stage off.
std::string passedThrough(std::string_view text) {
    using lumetta::text::replaceAll;
    std::string expected = replaceAll(text, "\xA3\xA0", "\xA1\xA1");
    expected = replaceAll(expected, "\xAA\xA5", "\xA1\xA1");
    std::erase(expected, '\t');
    while (expected.ends_with("\r\n")) expected.resize(expected.size() - 2);
    return expected;
}

lumetta::engine::LocalTime fixedTime() {
    return {2026, 3, 5, 9, 7, 4};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const Run run = decode(data, size);

    lumetta::engine::EngineState state;
    state.clock = fixedTime;
    lumetta::engine::SilentProgress progress;

    const std::string first =
        lumetta::engine::typesetText(run.text, run.options, state, progress, run.batchMode);
    const std::string second =
        lumetta::engine::typesetText(first, run.options, state, progress, run.batchMode);

    if (isValidGb18030(run.text)) {
        require(isValidGb18030(first), "valid GB18030 stays valid");
        require(isValidGb18030(second), "valid GB18030 stays valid when typeset again");
    }
    if (!anyEngineFlag(run.options) && !run.options.signaturesEnabled)
        requireEqual(first, passedThrough(run.text), "every stage off passes the text through");
    if (run.layoutMode) {
        requireEqual(second, first, "typesetting the output again changes nothing");
        if (!run.options.signaturesEnabled) {
            lumetta::engine::EngineState freshState;
            freshState.clock = fixedTime;
            requireEqual(lumetta::engine::typesetText(first, run.options, freshState, progress,
                                                      run.batchMode),
                         first, "typesetting the output again after a reset changes nothing");
        }
    }

    const bool toHalf = run.options.fullToHalfWidth;
    const bool toFull = run.options.halfToFullWidth;
    if (toHalf || toFull) {
        std::string inTurn = run.text;
        if (toHalf) inTurn = lumetta::engine::convertToHalfWidth(std::move(inTurn));
        if (toFull) inTurn = lumetta::engine::convertToFullWidth(std::move(inTurn));
        std::string oneWalk;
        lumetta::engine::convertWidths(run.text, toHalf, toFull, oneWalk);
        requireEqual(oneWalk, inTurn, "one-walk width conversion equals the two in turn");
    }
    return 0;
}
