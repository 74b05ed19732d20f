#pragma once
// TypesetOptions: the switches that steer one typesetting run, the head and tail signature
// templates and whether signatures are used at all. A run takes a copy when it starts.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumetta::engine {

// The traditional forms that the traditional conversion aims at.
enum class TraditionalVariant { Standard, Taiwan, TaiwanPhrases, HongKong };

struct TypesetOptions {
    bool fullWidthIndent = false;
    bool indentParagraphs = false;
    bool trimParagraphs = false;
    bool fixLineBreaks = false;
    bool blankLineBetween = false;
    bool twoBlankLinesBetween = false;
    bool joinBrokenLines = false;
    bool toTraditional = false;
    bool toSimplified = false;
    bool fullToHalfWidth = false;
    bool halfToFullWidth = false;
    bool fixPunctuation = false;
    bool fixQuotes = false;
    bool stripLeadingNoise = false;
    bool stripTrailingNoise = false;
    bool indentBlankLines = false;
    bool copyAfterRun = false;
    bool cutAfterRun = false;
    bool minimizeAfterRun = false;
    bool saveEditorState = false;
    // Beyond the classic stages; each is off unless asked for.
    bool keepChapterHeadings = false;
    bool latinSpaceAtJoins = false;
    bool spaceBetweenChineseAndLatin = false;
    bool cornerQuotes = false;
    bool applyReplacementRules = false;
    TraditionalVariant traditionalVariant = TraditionalVariant::Standard;
    // The user's chapter-heading rule (UTF-8 regular expression); empty: the built-in rule.
    std::string chapterHeadingPattern;

    // Templates in GB18030 with CR LF line breaks; empty means no such signature.
    std::string headSignature;
    std::string tailSignature;
    bool signaturesEnabled = false;

    // "　　" with indentParagraphs and fullWidthIndent, four ASCII spaces with
    // indentParagraphs alone, empty otherwise.
    std::string_view indentation() const;

    bool operator==(const TypesetOptions&) const = default;
};

// The options after restoring defaults: indent with full-width spaces, trim, fix line breaks.
// `saveEditorState` is taken from `current`, since restoring defaults leaves it alone.
TypesetOptions defaultOptions(const TypesetOptions& current = {});

// One flag of TypesetOptions with its field name and its configuration key (UTF-8).
struct OptionFlag {
    std::string_view fieldName;
    std::string_view configKey;
    bool TypesetOptions::*member;
};

// The flags in the order in which the configuration file lists them. The first
// kClassicOptionFlagCount stand in the options block; the later ones come after every older
// key, so that older files and older readers stay valid.
std::span<const OptionFlag> optionFlags();
inline constexpr std::size_t kClassicOptionFlagCount = 20;

// The flag named by its field name or its configuration key, or nullptr.
const OptionFlag* findOptionFlag(std::string_view fieldNameOrKey);

}  // namespace lumetta::engine
