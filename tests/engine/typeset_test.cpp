#include "core/engine/typeset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/batch/htmltotext.h"
#include "core/engine/chapterheadings.h"
#include "core/engine/cornerquotes.h"
#include "core/engine/latinspacing.h"
#include "core/engine/noise.h"
#include "core/engine/punctuation.h"
#include "core/engine/quotes.h"
#include "core/engine/rejoin.h"
#include "core/engine/replacementrules.h"
#include "core/engine/signatures.h"
#include "core/engine/widthconversion.h"
#include "core/parallel/concurrency.h"
#include "core/text/bytebuffer.h"
#include "core/text/codec.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"
#include "support/gbtext.h"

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
        {"a text of tabs only is the empty text", keepBreaks, "\t\t", ""},
        {"so it is with indented blank lines", keepBreaksOneBlank, "\t", ""},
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

using testsupport::gb;

TypesetOptions defaultsWith(std::initializer_list<bool TypesetOptions::*> flags) {
    TypesetOptions options = defaultOptions();
    for (auto flag : flags) options.*flag = true;
    return options;
}

TEST(TypesetText, KeepsChapterHeadingsApart) {
    using O = TypesetOptions;
    const TypesetOptions headings = defaultsWith({&O::keepChapterHeadings});
    TypesetOptions keptBreaks = headings;
    keptBreaks.fixLineBreaks = false;
    TypesetOptions ownRule = defaultsWith({&O::keepChapterHeadings, &O::joinBrokenLines});
    ownRule.chapterHeadingPattern = "^【.+】$";
    TypesetOptions brokenRule = ownRule;
    brokenRule.chapterHeadingPattern = "^【(";
    const std::string heading = gb("第一章 开端");
    const Case cases[] = {
        {"off: a heading is a paragraph like any other", defaultOptions(),
         gb("前文\r\n第一章 开端\r\n后文"),
         kIndent + gb("前文\r\n") + kIndent + heading + "\r\n" + kIndent + gb("后文")},
        {"no indentation, a blank line in front", headings, gb("前文\r\n　第一章 开端 \r\n后文"),
         kIndent + gb("前文\r\n\r\n") + heading + "\r\n" + kIndent + gb("后文")},
        {"none at the start of the text", headings, gb("\r\n第一章 开端\r\n后文"),
         heading + "\r\n" + kIndent + gb("后文")},
        {"two headings in a row", headings, gb("卷一\r\n第一章"), gb("卷一\r\n\r\n第一章")},
        {"one blank line between paragraphs gives the one in front",
         defaultsWith({&O::keepChapterHeadings, &O::blankLineBetween}),
         gb("前文\r\n第一章 开端\r\n后文"),
         kIndent + gb("前文\r\n\r\n") + heading + "\r\n\r\n" + kIndent + gb("后文")},
        {"two blank lines between paragraphs",
         defaultsWith({&O::keepChapterHeadings, &O::twoBlankLinesBetween}),
         gb("前文\r\n第一章 开端\r\n后文"),
         kIndent + gb("前文\r\n\r\n\r\n") + heading + "\r\n\r\n\r\n" + kIndent + gb("后文")},
        {"blank lines made of the indentation",
         defaultsWith({&O::keepChapterHeadings, &O::blankLineBetween, &O::indentBlankLines}),
         gb("前文\r\n第一章 开端"), kIndent + gb("前文\r\n") + kIndent + "\r\n" + heading},
        {"line breaks kept: a blank line in the text is enough", keptBreaks,
         gb("前文\r\n\r\n第一章 开端"), kIndent + gb("前文\r\n") + kIndent + "\r\n" + heading},
        {"line breaks kept: the blank line put in looks like a kept one", keptBreaks,
         gb("前文\r\n第一章 开端"), kIndent + gb("前文\r\n") + kIndent + "\r\n" + heading},
        {"joined lines stop at a heading and start again after it",
         defaultsWith({&O::keepChapterHeadings, &O::joinBrokenLines}),
         gb("前文，\r\n还有\r\n第一章 开端\r\n他来了，\r\n又走了。"),
         kIndent + gb("前文，还有\r\n\r\n") + heading + "\r\n" + kIndent + gb("他来了，又走了。")},
        {"joined, with a blank line between paragraphs",
         defaultsWith({&O::keepChapterHeadings, &O::joinBrokenLines, &O::blankLineBetween}),
         gb("前文。\r\n第一章 开端\r\n他来了，\r\n又走了。"),
         kIndent + gb("前文。\r\n\r\n") + heading + "\r\n\r\n" + kIndent + gb("他来了，又走了。")},
        {"hard-wrapped prose that starts like a heading is joined",
         defaultsWith({&O::keepChapterHeadings, &O::joinBrokenLines}),
         gb("他说，\r\n第三节课下课后他\r\n走了。"), kIndent + gb("他说，第三节课下课后他走了。")},
        {"told after the width conversion",
         defaultsWith({&O::keepChapterHeadings, &O::halfToFullWidth}), gb("前文\r\nChapter 3"),
         kIndent + gb("前文\r\n\r\nＣｈａｐｔｅｒ　３")},
        {"the user's rule takes the built-in one's place", ownRule,
         gb("前文，\r\n【卷一】\r\n第一章 开端\r\n后文。"),
         kIndent + gb("前文，\r\n\r\n【卷一】\r\n") + kIndent + heading + gb("后文。")},
        {"a rule that does not compile leaves the built-in one", brokenRule,
         gb("前文，\r\n【卷一】\r\n第一章 开端\r\n后文。"),
         kIndent + gb("前文，【卷一】\r\n\r\n") + heading + "\r\n" + kIndent + gb("后文。")},
    };
    for (const Case& c : cases) EXPECT_EQ(typeset(c.input, c.options), c.expected) << c.name;
}

TEST(TypesetText, KeepsAHeadingThatFollowsTheHeadSignature) {
    TypesetOptions options = defaultsWith({&TypesetOptions::keepChapterHeadings});
    options.signaturesEnabled = true;
    options.headSignature = "HEAD";
    options.tailSignature = "TAIL";
    EngineState state;
    SilentProgress progress;
    const std::string once = typesetText(gb("第一章\r\n正文"), options, state, progress);
    EXPECT_EQ(once, gb("HEAD\r\n第一章\r\n") + kIndent + gb("正文\r\nTAIL"));
    EXPECT_EQ(typesetText(once, options, state, progress), once);
}

TEST(TypesetText, UsesCornerQuotes) {
    using O = TypesetOptions;
    const Case cases[] = {
        {"curly quotes become corner quotes", defaultsWith({&O::cornerQuotes}), gb("“他说‘好’”"),
         kIndent + gb("「他说『好』」")},
        {"after the quotes are repaired", defaultsWith({&O::cornerQuotes, &O::fixQuotes}),
         gb("\"好\"，'中'，don't"), kIndent + gb("「好」，『中』，don't")},
        {"the pairing of repaired quotes runs across lines",
         defaultsWith({&O::cornerQuotes, &O::fixQuotes}), gb("\"上\r\n下\""),
         kIndent + gb("「上\r\n") + kIndent + gb("下」")},
        {"a corner quote ends a paragraph when joining",
         defaultsWith({&O::cornerQuotes, &O::joinBrokenLines}), gb("“好”\r\n文\r\n章"),
         kIndent + gb("「好」\r\n") + kIndent + gb("文章")},
        {"off, a corner quote in the text does not", defaultsWith({&O::joinBrokenLines}),
         gb("「好」\r\n文"), kIndent + gb("「好」文")},
    };
    for (const Case& c : cases) EXPECT_EQ(typeset(c.input, c.options), c.expected) << c.name;
}

TEST(TypesetText, KeepsASpaceBetweenLatinWordsItJoins) {
    using O = TypesetOptions;
    const Case cases[] = {
        {"ASCII words", defaultsWith({&O::latinSpaceAtJoins, &O::joinBrokenLines}),
         gb("Hello\r\nworld 2\r\n0中\r\n文"), kIndent + gb("Hello world 2 0中文")},
        {"full-width words made half-width first",
         defaultsWith({&O::latinSpaceAtJoins, &O::joinBrokenLines, &O::fullToHalfWidth}),
         gb("Ｈｅｌｌｏ\r\nｗｏｒｌｄ"), kIndent + "Hello world"},
        {"half-width words made full-width first: still an ASCII space",
         defaultsWith({&O::latinSpaceAtJoins, &O::joinBrokenLines, &O::halfToFullWidth}),
         gb("ab\r\ncd"), kIndent + gb("ａｂ ｃｄ")},
        {"nothing without joining", defaultsWith({&O::latinSpaceAtJoins}), gb("ab\r\ncd"),
         kIndent + "ab\r\n" + kIndent + "cd"},
    };
    for (const Case& c : cases) EXPECT_EQ(typeset(c.input, c.options), c.expected) << c.name;
}

// The later options with the classic ones that keep a text as it is on a second run.
std::vector<TypesetOptions> optionsWithEveryLaterStage() {
    using O = TypesetOptions;
    const auto later = {&O::keepChapterHeadings, &O::latinSpaceAtJoins, &O::cornerQuotes};
    std::vector<TypesetOptions> all;
    for (auto extra : {&O::blankLineBetween, &O::twoBlankLinesBetween, &O::indentBlankLines,
                       &O::fixQuotes, &O::fixPunctuation, &O::fullToHalfWidth}) {
        for (bool join : {false, true}) {
            TypesetOptions options = defaultOptions();
            for (auto flag : later) options.*flag = true;
            options.*extra = true;
            if (extra == &O::indentBlankLines) options.blankLineBetween = true;
            options.joinBrokenLines = join;
            all.push_back(options);
        }
    }
    return all;
}

TEST(TypesetText, ASecondRunWithTheLaterStagesChangesNothing) {
    const std::string input =
        gb("楔子\r\n  很久以前，“他说\r\n‘好’”。\r\n\r\n第一章 开端\r\n第 2 章\r\nHello\r\n"
           "world, don’t\r\nstop\r\n　　第二章：归来\r\n后文，\r\n完。\r\n尾声");
    for (const TypesetOptions& options : optionsWithEveryLaterStage()) {
        const std::string once = typeset(input, options);
        EXPECT_EQ(typeset(once, options), once) << testing::PrintToString(once);
    }
}

// The Chinese characters (the hanzi of the double-byte area) of a text, in order.
std::string hanziOf(std::string_view text) {
    std::string hanzi;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (length == 2 && lead >= 0xB0 && lead <= 0xF7 &&
            static_cast<unsigned char>(text[pos + 1]) >= 0xA1)
            hanzi.append(text.substr(pos, length));
        pos += length;
    }
    return hanzi;
}

// The text of a page with every paragraph wrapped at `width` characters, as texts copied from
// a page that was set in lines arrive.
std::string hardWrapped(std::string_view text, std::size_t width) {
    std::string wrapped;
    text::LineSplitter lines(text);
    for (std::string_view line; lines.next(line);) {
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < line.size();) {
            const std::size_t length = text::charLength(line, pos);
            if (count++ == width) {
                wrapped += "\r\n";
                count = 1;
            }
            wrapped.append(line.substr(pos, length));
            pos += length;
        }
        wrapped += "\r\n";
    }
    return wrapped;
}

// The pages of a Chinese manual, hard-wrapped at 24 characters; none where it is not installed.
std::vector<std::string> wrappedRealPages() {
    const std::filesystem::path pages = "/usr/share/debian-reference";
    std::vector<std::string> texts;
    if (std::filesystem::is_directory(pages))
        for (const auto& entry : std::filesystem::directory_iterator(pages))
            if (entry.path().string().ends_with(".zh-cn.html")) {
                std::ifstream file(entry.path(), std::ios::binary);
                std::ostringstream html;
                html << file.rdbuf();
                texts.push_back(
                    hardWrapped(batch::htmlToText(text::utf8ToGb18030(html.str())), 24));
            }
    return texts;
}

// Real Chinese pages, hard-wrapped: the later stages move text between lines and add spaces,
// blank lines and other quote marks, but never lose or reorder a Chinese character.
TEST(TypesetText, KeepsEveryChineseCharacterOfRealTextsInOrder) {
    const std::vector<std::string> texts = wrappedRealPages();
    if (texts.empty()) GTEST_SKIP() << "debian-reference-zh-cn is not installed";

    std::size_t headings = 0;
    for (const std::string& text : texts) {
        text::LineSplitter lines(text);
        for (std::string_view line; lines.next(line);) headings += isChapterHeading(line);
    }
    EXPECT_GT(headings, 0u) << "the pages hold headings such as \"第 1 章\"";

    for (const TypesetOptions& options : optionsWithEveryLaterStage()) {
        for (const std::string& text : texts) {
            const std::string once = typeset(text, options);
            ASSERT_EQ(hanziOf(once), hanziOf(text));
            // Punctuation repair judges a mark by its neighbours, which its own changes move:
            // it is no fixed point of itself on such texts, with or without the later stages.
            if (!options.fixPunctuation) {
                EXPECT_EQ(typeset(once, options), once);
            }
        }
    }
}

// Typesets `input` in one pass and in ranges side by side: the same bytes, the same quote state.
void expectSameAsOnePass(const std::string& input, const TypesetOptions& options,
                         const parallel::Concurrency& sideBySideConcurrency) {
    EngineState onePass;
    onePass.concurrency = {1, std::string::npos};
    EngineState sideBySide;
    sideBySide.concurrency = sideBySideConcurrency;
    SilentProgress progress;
    const std::string expected = typesetText(input, options, onePass, progress);
    EXPECT_TRUE(typesetText(input, options, sideBySide, progress) == expected);
    EXPECT_EQ(sideBySide.quotes.nextDouble, onePass.quotes.nextDouble);
    EXPECT_EQ(sideBySide.quotes.nextSingle, onePass.quotes.nextSingle);
}

// Real pages in one text, cut into ranges arranged side by side, come out as from one pass:
// also when an unpaired quote in front turns every double quote after it around, and when a
// heading rule that looks at quotes decides by the quotes handed out.
TEST(TypesetText, RangesSideBySideGiveTheBytesOfOnePass) {
    std::string whole;
    for (const std::string& text : wrappedRealPages()) whole += text;
    if (whole.empty()) GTEST_SKIP() << "debian-reference-zh-cn is not installed";
    std::vector<TypesetOptions> optionSets = optionsWithEveryLaterStage();
    TypesetOptions quotedHeadings = optionSets.front();
    quotedHeadings.fixQuotes = true;
    quotedHeadings.chapterHeadingPattern = "^\\s*\u201C";  // a line that opens with “
    optionSets.push_back(quotedHeadings);

    for (const std::string& input : {whole, gb("“") + whole, gb("‘") + whole})
        for (const TypesetOptions& options : optionSets)
            expectSameAsOnePass(input, options, {8, 64 * 1024});
}

// A single quote left open turns the single quotes after it around only until one that opens
// in one state and is an apostrophe in the other ("中'a": after Chinese, before Latin): a
// range that began from the wrong state is arranged again only so far, or whole when no such
// quote comes soon enough.
TEST(TypesetText, RangesThatBeganFromTheWrongSingleQuoteComeOutAsFromOnePass) {
    TypesetOptions options = defaultOptions();
    options.fixQuotes = true;
    for (const int meetingEvery : {7, 150, 100000}) {
        std::string input;
        for (int line = 0; line < 6000; ++line) {
            if (line % 1000 == 999) {
                input += gb("开‘头\r\n");  // left open
            } else if (line % meetingEvery == 0) {
                input += gb("中'a 与‘他’\r\n");
            } else {
                input += gb("中文中文‘中’文。\r\n");
            }
        }
        SCOPED_TRACE("a meeting quote every " + std::to_string(meetingEvery) + " lines");
        expectSameAsOnePass(input, options, {4, 16 * 1024});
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

// A blank line in front of every heading that follows a line holding text, of the form that
// a kept blank line takes.
std::string blankLinesBeforeHeadings(std::string_view text, const TypesetOptions& options) {
    const std::string indentation(options.indentation());
    const std::string blankLine =
        options.fixLineBreaks ? (options.indentBlankLines ? indentation : "") : indentation;
    const std::vector<std::string> lines = splitLines(text, false);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && isChapterHeading(lines[i]) && !text::isBlank(lines[i - 1]))
            out += blankLine + "\r\n";
        out += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    }
    return out;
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
    // The empty text, also one that normalising empties, splits into no line.
    std::vector<std::string> lines = splitLines(source.view(), false);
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
        if (options.fixQuotes) line = repairQuotes(line, state.quotes, options.cornerQuotes);
        if (options.cornerQuotes) line = useCornerQuotes(line);
        const bool blank = text::isBlank(line);
        if (options.keepChapterHeadings && isChapterHeading(line)) {
            result.append(std::string(text::trimSpaces(line)) + "\r\n");
        } else if (!blank || !options.fixLineBreaks) {
            if (options.trimParagraphs) line = std::string(text::trimSpaces(line));
            result.append(indentation + line + "\r\n");
        }
        if (blank) continue;
        if (options.blankLineBetween) result.append(blankLine);
        if (options.twoBlankLinesBetween) result.append(blankLine + blankLine);
    }
    if (options.keepChapterHeadings) result.set(blankLinesBeforeHeadings(result.view(), options));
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

// Reports to nobody, but as one whose passes are watched: the noise pass then runs on its own.
class WatchedSilence : public SilentProgress {
public:
    bool watchesPasses() const override { return true; }
};

// Random texts over pieces rich in the corners of every stage (lone CR and LF, tabs and the
// codes that become spaces, NUL, DEL, stray bytes, a four-byte character, a trail byte that
// looks like a letter, quotes, marks, the paragraph markers), under every combination of the
// switches; each text is typeset twice in a row, the second time its own output, so that the
// quote pairing and the signatures carry over. The later switches, the spacing and the
// replacement rules (a fixed set that deletes, joins lines, makes tabs and meets stray bytes)
// are drawn at random for each combination, which keeps the number of runs that of the classic
// switches. Cutting the text into ranges arranged side by side must not change a byte.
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
        "\xA1\xB8",
        "\xA1\xB9",
        "\xA1\xBB",
        "\xA3\xC1",
        "\xA8\xA6",
        "b",
        "\r\n\xB5\xDA\xD2\xBB\xD5\xC2",
        "\xD0\xA8\xD7\xD3\r\n",
        "Chapter 2",
    };  // 。 ， “ ” ‘ ’ ＂ ． … 中 and a traditional character whose trail byte is "f", 「 」 』
        // Ａ é, and the headings 第一章 and 楔子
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
        std::mt19937 drawSwitches(~combination);
        for (bool TypesetOptions::*later :
             {&TypesetOptions::keepChapterHeadings, &TypesetOptions::latinSpaceAtJoins,
              &TypesetOptions::cornerQuotes})
            options.*later = drawSwitches() % 2 == 1;
        // The noise pass on its own, or folded into the main pass.
        const bool watched = drawSwitches() % 2 == 1;
        options.headSignature = "#YYYY\r\n\xA1\xA1h";
        options.tailSignature = combination % 3 == 0 ? "" : "t ";
        std::mt19937 random(combination);
        std::string input;
        for (std::size_t length = random() % 30; length > 0; --length)
            input += pieces[random() % std::size(pieces)];
        options.spaceBetweenChineseAndLatin = random() % 2 == 0;
        options.applyReplacementRules = random() % 2 == 0;
        EngineState expectedState;
        expectedState.clock = clock;
        expectedState.replacementRules = rules;
        // Texts this short are one range, arranged from the first line to the last; on a
        // sample of the combinations, also every line a range of its own, on three threads.
        std::vector<EngineState> states(combination % 4 == 0 ? 2 : 1, expectedState);
        if (states.size() > 1) states.back().concurrency = parallel::Concurrency::everyLine(3);
        SilentProgress unwatched;
        WatchedSilence watchedSilence;
        TypesetProgress& progress = watched ? watchedSilence : unwatched;
        for (int run = 0; run < 2; ++run) {
            const std::string expected = literalTypeset(input, options, expectedState);
            for (EngineState& state : states) {
                ASSERT_EQ(typesetText(input, options, state, progress), expected)
                    << "switches " << combination << ", run " << run << ", threads "
                    << state.concurrency.threads << ", input " << testing::PrintToString(input);
                ASSERT_EQ(state.quotes.nextDouble, expectedState.quotes.nextDouble);
                ASSERT_EQ(state.quotes.nextSingle, expectedState.quotes.nextSingle);
            }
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
