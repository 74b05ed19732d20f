/*
 * Keeps the table that ties each boolean switch of TypesetOptions to its field name and its
 * configuration key, and builds derived values from the options. Readers and writers of the
 * configuration go through optionFlags() or findOptionFlag() and set or read a switch through its
 * member pointer.
 */
#include "core/engine/typesetoptions.h"

#include <array>

namespace lumetta::engine {

namespace {

// The order is the configuration file's order. The first 20 entries are the classic block counted
// by kClassicOptionFlagCount, so new flags go at the end.
const std::array<OptionFlag, 25> kFlags{{
    {"fullWidthIndent", "全角空格", &TypesetOptions::fullWidthIndent},
    {"indentParagraphs", "修正空格", &TypesetOptions::indentParagraphs},
    {"trimParagraphs", "删除首尾空格", &TypesetOptions::trimParagraphs},
    {"fixLineBreaks", "修正换行", &TypesetOptions::fixLineBreaks},
    {"blankLineBetween", "双换行", &TypesetOptions::blankLineBetween},
    {"twoBlankLinesBetween", "三换行", &TypesetOptions::twoBlankLinesBetween},
    {"joinBrokenLines", "清除非段落换行", &TypesetOptions::joinBrokenLines},
    {"toTraditional", "统一成繁体", &TypesetOptions::toTraditional},
    {"toSimplified", "统一成简体", &TypesetOptions::toSimplified},
    {"fullToHalfWidth", "全角转半角", &TypesetOptions::fullToHalfWidth},
    {"halfToFullWidth", "修正标点", &TypesetOptions::halfToFullWidth},
    {"fixPunctuation", "标点修正", &TypesetOptions::fixPunctuation},
    {"fixQuotes", "引号修正", &TypesetOptions::fixQuotes},
    {"stripLeadingNoise", "去段首干扰", &TypesetOptions::stripLeadingNoise},
    {"stripTrailingNoise", "去干扰符", &TypesetOptions::stripTrailingNoise},
    {"indentBlankLines", "空行补空格", &TypesetOptions::indentBlankLines},
    {"copyAfterRun", "自动拷贝", &TypesetOptions::copyAfterRun},
    {"cutAfterRun", "自动剪切", &TypesetOptions::cutAfterRun},
    {"minimizeAfterRun", "最小化", &TypesetOptions::minimizeAfterRun},
    {"saveEditorState", "保存编辑环境", &TypesetOptions::saveEditorState},
    {"keepChapterHeadings", "保留章节标题", &TypesetOptions::keepChapterHeadings},
    {"latinSpaceAtJoins", "合并换行时保留英文空格", &TypesetOptions::latinSpaceAtJoins},
    {"spaceBetweenChineseAndLatin", "中英文之间加空格",
     &TypesetOptions::spaceBetweenChineseAndLatin},
    {"cornerQuotes", "使用直角引号", &TypesetOptions::cornerQuotes},
    {"applyReplacementRules", "应用替换规则", &TypesetOptions::applyReplacementRules},
}};

}  // namespace

std::string_view TypesetOptions::indentation() const {
    // Without indentParagraphs the indent is empty, whatever fullWidthIndent says.
    if (!indentParagraphs) return {};
    return fullWidthIndent ? std::string_view("\xA1\xA1\xA1\xA1") : std::string_view("    ");
}

// Starts from a value-initialised TypesetOptions, so every other switch is off, signaturesEnabled
// is false and the pattern is empty. The signature templates are carried over as well as
// saveEditorState.
TypesetOptions defaultOptions(const TypesetOptions& current) {
    TypesetOptions options;
    options.trimParagraphs = true;
    options.indentParagraphs = true;
    options.fullWidthIndent = true;
    options.fixLineBreaks = true;
    options.saveEditorState = current.saveEditorState;
    options.headSignature = current.headSignature;
    options.tailSignature = current.tailSignature;
    return options;
}

std::span<const OptionFlag> optionFlags() {
    // Views the static table, so the span stays valid for the whole run.
    return kFlags;
}

// Linear, exact, case-sensitive match on either name. The first matching entry wins, and nullptr
// means no flag has that name.
const OptionFlag* findOptionFlag(std::string_view fieldNameOrKey) {
    for (const OptionFlag& flag : kFlags)
        if (flag.fieldName == fieldNameOrKey || flag.configKey == fieldNameOrKey) return &flag;
    return nullptr;
}

}  // namespace lumetta::engine
