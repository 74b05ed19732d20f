#include "core/engine/typeset.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/engine/latinspacing.h"
#include "core/engine/noise.h"
#include "core/engine/punctuation.h"
#include "core/engine/quotes.h"
#include "core/engine/rejoin.h"
#include "core/engine/replacementrules.h"
#include "core/engine/signatures.h"
#include "core/engine/widthconversion.h"
#include "core/text/bytebuffer.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {
namespace {

// GB18030 fixtures.
const std::string kZhong = "\xD6\xD0";  // 中
const std::string kWen = "\xCE\xC4";    // 文
const std::string kIdeo = "\xA1\xA1";   // full-width space
const std::string kIndent = kIdeo + kIdeo;

TypesetOptions withFlags(std::initializer_list<bool TypesetOptions::*> flags) {
    TypesetOptions options;
    for (auto flag : flags) options.*flag = true;
    return options;
}

std::string typeset(std::string_view input, const TypesetOptions& options) {
    EngineState state;
    SilentProgress progress;
    return typesetText(input, options, state, progress);
}

struct Case {
    const char* name;
    TypesetOptions options;
    std::string input;
    std::string expected;
};

TEST(TypesetText, ArrangesParagraphs) {
    const TypesetOptions defaults = defaultOptions();
    TypesetOptions oneBlank = defaults;
    oneBlank.blankLineBetween = true;
    TypesetOptions threeBlank = oneBlank;
    threeBlank.twoBlankLinesBetween = true;
    TypesetOptions indentedBlank = oneBlank;
    indentedBlank.indentBlankLines = true;
    TypesetOptions keepBreaks = defaults;
    keepBreaks.fixLineBreaks = false;
    TypesetOptions keepBreaksUntrimmed = keepBreaks;
    keepBreaksUntrimmed.trimParagraphs = false;
    TypesetOptions asciiIndent = defaults;
    asciiIndent.fullWidthIndent = false;
    TypesetOptions noIndentBlank =
        withFlags({&TypesetOptions::fixLineBreaks, &TypesetOptions::blankLineBetween,
                   &TypesetOptions::indentBlankLines});
    TypesetOptions keepBreaksOneBlank = keepBreaks;
    keepBreaksOneBlank.blankLineBetween = true;

    const Case cases[] = {
        {"all off: only spaces normalised, tabs and trailing breaks removed", TypesetOptions{},
         "a\tb\xA3\xA0"
         "c\xAA\xA5\r\n \r\n\r\n",
         "ab" + kIdeo + "c" + kIdeo + "\r\n "},
        {"defaults trim, indent and drop blank lines", defaults,
         " " + kZhong + " \r\n\r\n  \r\n" + kIdeo + kWen + "\r\n",
         kIndent + kZhong + "\r\n" + kIndent + kWen},
        {"one blank line", oneBlank, kZhong + "\r\n\r\n\r\n" + kWen,
         kIndent + kZhong + "\r\n\r\n" + kIndent + kWen},
        {"one and two blank lines add three", threeBlank, kZhong + "\r\n" + kWen,
         kIndent + kZhong + "\r\n\r\n\r\n\r\n" + kIndent + kWen},
        {"indented blank lines", indentedBlank, kZhong + "\r\n" + kWen,
         kIndent + kZhong + "\r\n" + kIndent + "\r\n" + kIndent + kWen},
        {"no indentation keeps blank lines empty", noIndentBlank, kZhong + "\r\n" + kWen,
         kZhong + "\r\n\r\n" + kWen},
        {"line breaks kept: a blank line becomes the indentation", keepBreaks,
         kZhong + "\r\n\r\n" + kWen + "\r\n\r\n",
         kIndent + kZhong + "\r\n" + kIndent + "\r\n" + kIndent + kWen},
        {"line breaks kept, untrimmed: the blank line keeps its spaces", keepBreaksUntrimmed,
         kZhong + "\r\n  \r\n" + kWen,
         kIndent + kZhong + "\r\n" + kIndent + "  \r\n" + kIndent + kWen},
        {"tail clean-up repeats until nothing is left to remove", keepBreaksOneBlank,
         kZhong + "\r\n", kIndent + kZhong},
        {"ASCII indentation", asciiIndent, kZhong, "    " + kZhong},
        {"a single line gets no line break", defaults, "  " + kZhong + kWen + "  ",
         kIndent + kZhong + kWen},
        {"lone LF stays inside the line", defaults, kZhong + "\n" + kWen,
         kIndent + kZhong + "\n" + kWen},
        {"a tab between CR and LF goes, and the two break the line", defaults,
         kZhong + "\r\t\t\n" + kWen + "\r\t" + kZhong,
         kIndent + kZhong + "\r\n" + kIndent + kWen + "\r" + kZhong},
        {"special spaces count as spaces", defaults, "\xA3\xA0\r\n\xAA\xA5" + kZhong + "\t\xA3\xA0",
         kIndent + kZhong},
        {"the empty text stays empty", defaults, "", ""},
        {"the empty text stays empty with line breaks kept", keepBreaks, "", ""},
        {"a tab never joins a stray byte into a character", TypesetOptions{}, "\xAA\t\xA5",
         "\xAA\xA5"},
        {"A3 A0 across two characters is no space", TypesetOptions{}, "\t\xB0\xA3\xA0",
         "\xB0\xA3\xA0"},
        {"bad bytes pass through", defaults, std::string("\x80\xFF\x81\0x", 5),
         kIndent + std::string("\x80\xFF\x81\0x", 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(typeset(c.input, c.options), c.expected) << c.name;
}

TEST(TypesetText, RemovesNoiseBeforeTheMainPass) {
    TypesetOptions leading = defaultOptions();
    leading.stripLeadingNoise = true;
    TypesetOptions trailing = defaultOptions();
    trailing.stripTrailingNoise = true;
    TypesetOptions leadingKeepBreaks = leading;
    leadingKeepBreaks.fixLineBreaks = false;

    const Case cases[] = {
        {"leading ASCII goes", leading, "12 ab" + kZhong + "x\r\n" + kWen,
         kIndent + kZhong + "x\r\n" + kIndent + kWen},
        {"an ASCII-only line becomes blank and is dropped", trailing,
         kZhong + "..\r\nabc\r\n" + kWen + kIdeo, kIndent + kZhong + "\r\n" + kIndent + kWen},
        {"a line emptied by noise is still a line", leadingKeepBreaks, "abc", kIndent},
    };
    for (const Case& c : cases) EXPECT_EQ(typeset(c.input, c.options), c.expected) << c.name;
}

TEST(TypesetText, IsIdempotentForTheDefaults) {
    const std::string input = "  " + kZhong + kWen + " \r\n\r\n\t" + kWen + "\r\n   \r\n" + kIdeo +
                              kZhong + "abc" + kIdeo + "\r\n\r\n";
    for (TypesetOptions options : {defaultOptions(), [] {
                                       TypesetOptions o = defaultOptions();
                                       o.blankLineBetween = true;
                                       o.indentBlankLines = true;
                                       return o;
                                   }()}) {
        const std::string once = typeset(input, options);
        EXPECT_EQ(typeset(once, options), once);
    }
}

// Records what the engine reports, one entry per call.
class RecordingProgress : public TypesetProgress {
public:
    void stage(std::string_view caption) override {
        calls.push_back("stage" + std::string(caption));
    }
    void hideDisplay() override { calls.push_back("hide"); }
    void advance() override { ++advances; }
    void restart() override { calls.push_back("restart@" + std::to_string(advances)); }
    void batchBegin() override { calls.push_back("batchBegin"); }
    void batchEnd() override { calls.push_back("batchEnd"); }
    void releaseEditor() override { calls.push_back("release"); }

    std::vector<std::string> calls;
    int advances = 0;
};

std::string linesOf(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + kZhong;
    return text;
}

TEST(TypesetText, ReportsProgressInAbout200Steps) {
    struct ProgressCase {
        int lines;
        bool noise;
        bool hidden;
        int advances;
    } cases[] = {
        {199, false, true, 199},  {200, false, false, 200}, {400, false, false, 200},
        {401, false, false, 200}, {400, true, false, 400},  {0, false, true, 0},
    };
    for (const ProgressCase& c : cases) {
        TypesetOptions options = defaultOptions();
        options.stripTrailingNoise = c.noise;
        EngineState state;
        RecordingProgress progress;
        typesetText(linesOf(c.lines), options, state, progress);
        const bool hidden = !progress.calls.empty() && progress.calls.front() == "hide";
        EXPECT_EQ(hidden, c.hidden) << c.lines;
        EXPECT_EQ(progress.advances, c.advances) << c.lines;
    }
}

TEST(TypesetText, ReportsItsStagesInOrder) {
    TypesetOptions options = defaultOptions();
    options.stripLeadingNoise = true;
    EngineState state;
    RecordingProgress progress;
    typesetText(linesOf(3), options, state, progress, /*batchMode=*/true);
    const std::vector<std::string> expected = {
        "batchBegin",
        "hide",
        "stage\r\n正在去掉干扰符",
        "restart@3",
        "stage\r\n正在整理段落",
        "stage\r\n处理尾段落",
        "stage\r\n去掉尾段落空格",
        "stage\r\n去掉非段落换行",
        "stage\r\n将处理好的文本发送回窗口",
        "batchEnd",
        "release",
    };
    EXPECT_EQ(progress.calls, expected);

    RecordingProgress editorProgress;
    typesetText(linesOf(3), defaultOptions(), state, editorProgress);
    EXPECT_EQ(editorProgress.calls.front(), "hide");
    EXPECT_EQ(editorProgress.calls.back(), "release");
}

// The pipeline done literally, one step after the other on whole buffers and lists of lines,
// with the stages' own functions: the reference that the one-pass pipeline must equal. The
// script conversions are left out; they work on the whole text between the main pass and the
// tail clean-up, as in the pipeline.
std::vector<std::string> splitLines(std::string_view text, bool emptyTextIsALine) {
    std::vector<std::string> lines;
    text::LineSplitter splitter(text, emptyTextIsALine);
    for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
    return lines;
}

std::string literalTypeset(std::string_view input, const TypesetOptions& options,
                           EngineState& state) {
    text::ByteBuffer source{std::string(input)};
    source.replaceAll("\xA3\xA0", kIdeo);
    source.replaceAll("\xAA\xA5", kIdeo);
    source.replaceAll("\t", "");
    if (options.signaturesEnabled) stripOldSignatures(source, state.signatures);
    if (options.applyReplacementRules && state.replacementRules)
        source.set(
            applyReplacementRules(source.view(), *state.replacementRules, state.ruleProblems));
    // Without signatures and rules the text is normalised line by line, so a text that
    // normalisation alone empties (tabs only) is still one line.
    std::vector<std::string> lines =
        splitLines(source.view(),
                   !options.signaturesEnabled && !options.applyReplacementRules && !input.empty());
    const std::string indentation(options.indentation());
    if (options.stripLeadingNoise || options.stripTrailingNoise) {
        std::string accumulator;
        for (std::string& line : lines) {
            if (options.stripLeadingNoise) line = removeLeadingNoise(line);
            if (options.stripTrailingNoise) line = removeTrailingNoise(line);
            accumulator += line + "\r\n";
        }
        // The CR LF after the last line makes no line of its own.
        if (!lines.empty()) accumulator.resize(accumulator.size() - 2);
        lines = splitLines(accumulator, !lines.empty());
    }
    const std::string blankLine = (options.indentBlankLines ? indentation : "") + "\r\n";
    text::ByteBuffer result;
    for (std::string line : lines) {
        if (options.fullToHalfWidth) line = convertToHalfWidth(line);
        if (options.halfToFullWidth) line = convertToFullWidth(line);
        if (options.fixPunctuation) line = repairPunctuation(line);
        if (options.fixQuotes) line = repairQuotes(line, state.quotes);
        const bool blank = text::isBlank(line);
        if (!blank || !options.fixLineBreaks) {
            if (options.trimParagraphs) line = std::string(text::trimSpaces(line));
            result.append(indentation + line + "\r\n");
        }
        if (blank) continue;
        if (options.blankLineBetween) result.append(blankLine);
        if (options.twoBlankLinesBetween) result.append(blankLine + blankLine);
    }
    // The tail loses line breaks and indented empty lines until neither is left.
    for (bool cut = true; cut;) {
        cut = result.endsWith("\r\n") ||
              (!indentation.empty() && result.endsWith("\r\n" + indentation));
        if (cut) result.removeBack(result.endsWith("\r\n") ? 2 : 2 + indentation.size());
    }
    if (options.joinBrokenLines) result.set(rejoinParagraphs(result.view(), indentation, options));
    if (options.spaceBetweenChineseAndLatin) result.set(spaceChineseAndLatin(result.view()));
    if (options.signaturesEnabled) addSignatures(result, options, state.signatures, state.clock);
    return result.bytes();
}

// Random texts over pieces rich in the corners of every stage (lone CR and LF, tabs and the
// codes that become spaces, NUL, DEL, stray bytes, a four-byte character, a trail byte that
// looks like a letter, quotes, marks, the paragraph markers), under every combination of the
// switches; each text is typeset twice in a row, the second time its own output, so that the
// quote pairing and the signatures carry over. The spacing and the replacement rules (a fixed
// set that deletes, joins lines, makes tabs and meets stray bytes) are drawn at random.
TEST(TypesetText, EqualsTheLiteralPipelineOnRandomTexts) {
    const std::string_view pieces[] = {
        "\r\n",
        "\r\n",
        "\r",
        "\n",
        "\t",
        " ",
        "    ",
        "\xA1\xA1",
        "\xA3\xA0",
        "\xAA\xA5",
        "a",
        "Q",
        ".",
        "...",
        ",",
        "!",
        ":",
        "'",
        "\"",
        "(",
        "<<",
        ">>",
        "\xA1\xA3",
        "\xA3\xAC",
        "\xA1\xB0",
        "\xA1\xB1",
        "\xA1\xAE",
        "\xA1\xAF",
        "\xA3\xA2",
        "\xA3\xAE",
        "\xA1\xAD",
        "\xD6\xD0",
        "\xD5\x66",
        "\x81",
        "\x80",
        "\xFF",
        std::string_view("\0", 1),
        "\x7F",
        "7",
        "\x81\x30\x81\x30",
        kParagraphMark,
        kIndentMark,
    };  // 。 ， “ ” ‘ ’ ＂ ． … 中 and a traditional character whose trail byte is "f"
    bool TypesetOptions::*const switches[] = {
        &TypesetOptions::fullWidthIndent,    &TypesetOptions::indentParagraphs,
        &TypesetOptions::trimParagraphs,     &TypesetOptions::fixLineBreaks,
        &TypesetOptions::blankLineBetween,   &TypesetOptions::twoBlankLinesBetween,
        &TypesetOptions::joinBrokenLines,    &TypesetOptions::fullToHalfWidth,
        &TypesetOptions::halfToFullWidth,    &TypesetOptions::fixPunctuation,
        &TypesetOptions::fixQuotes,          &TypesetOptions::stripLeadingNoise,
        &TypesetOptions::stripTrailingNoise, &TypesetOptions::indentBlankLines,
        &TypesetOptions::signaturesEnabled,
    };
    const LocalClock clock = [] { return LocalTime{2009, 3, 5, 9, 7, 0}; };
    const auto rules = std::make_shared<const ReplacementRules>(
        ReplacementRules::parse("a => \t\n"
                                "re:^Q => \n"
                                "re:(\\.)\\r\\n => $1\n"
                                "re:\\W7 => 77\n"
                                "\xE4\xB8\xAD => Q\xE2\x80\x9C"));  // 中 => Q“
    ASSERT_TRUE(rules->problems().empty());
    for (unsigned combination = 0; combination < (1u << std::size(switches)); ++combination) {
        TypesetOptions options;
        for (std::size_t i = 0; i < std::size(switches); ++i)
            options.*switches[i] = (combination >> i & 1) != 0;
        options.headSignature = "#YYYY\r\n\xA1\xA1h";
        options.tailSignature = combination % 3 == 0 ? "" : "t ";
        std::mt19937 random(combination);
        std::string input;
        for (std::size_t length = random() % 30; length > 0; --length)
            input += pieces[random() % std::size(pieces)];
        options.spaceBetweenChineseAndLatin = random() % 2 == 0;
        options.applyReplacementRules = random() % 2 == 0;
        EngineState state;
        EngineState expectedState;
        state.clock = expectedState.clock = clock;
        state.replacementRules = expectedState.replacementRules = rules;
        SilentProgress progress;
        for (int run = 0; run < 2; ++run) {
            const std::string expected = literalTypeset(input, options, expectedState);
            ASSERT_EQ(typesetText(input, options, state, progress), expected)
                << "switches " << combination << ", run " << run << ", input "
                << testing::PrintToString(input);
            ASSERT_EQ(state.quotes.nextDouble, expectedState.quotes.nextDouble);
            ASSERT_EQ(state.quotes.nextSingle, expectedState.quotes.nextSingle);
            input = expected;
        }
    }
}

TEST(TypesetText, ConvertsToTheChosenTraditionalForms) {
    TypesetOptions options = withFlags({&TypesetOptions::toTraditional});
    const std::string software = "\xC8\xED\xBC\xFE";            // 软件
    EXPECT_EQ(typeset(software, options), "\xDC\x9B\xBC\xFE");  // 軟件
    options.traditionalVariant = TraditionalVariant::TaiwanPhrases;
    EXPECT_EQ(typeset(software, options), "\xDC\x9B\xF3\x77");  // 軟體
    options.toTraditional = false;
    EXPECT_EQ(typeset(software, options), software);
}

TEST(TypesetText, ReplacesTheSignaturesItInsertedLast) {
    TypesetOptions options = defaultOptions();
    options.signaturesEnabled = true;
    options.headSignature = "#YYYY";
    options.tailSignature = "T1\r\nT2";
    EngineState state;
    int year = 2009;
    state.clock = [&year] { return LocalTime{year, 3, 5, 9, 7, 0}; };
    SilentProgress progress;

    const std::string once = typesetText(kZhong, options, state, progress);
    EXPECT_EQ(once, "2009\r\n" + kIndent + kZhong + "\r\nT1\r\nT2");
    year = 2010;  // a later run expands the macros anew and still finds the old ones
    EXPECT_EQ(typesetText(once, options, state, progress),
              "2010\r\n" + kIndent + kZhong + "\r\nT1\r\nT2");

    TypesetOptions off = options;
    off.signaturesEnabled = false;
    const std::string kept = typesetText("2010\r\n" + kZhong, off, state, progress);
    EXPECT_EQ(kept, kIndent + "2010\r\n" + kIndent + kZhong);
    EXPECT_EQ(state.signatures.lastHead, "2010");

    EngineState restarted;  // a new process knows no signatures and adds a second pair
    restarted.clock = state.clock;
    EXPECT_EQ(typesetText(once, options, restarted, progress),
              "2010\r\n" + kIndent + "2009\r\n" + kIndent + kZhong + "\r\n" + kIndent + "T1\r\n" +
                  kIndent + "T2\r\nT1\r\nT2");
}

}  // namespace
}  // namespace lumetta::engine
