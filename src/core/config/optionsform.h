#pragma once
// The options dialog's controls as plain values, and the rules between them and
// TypesetOptions: loading, storing and the interlocks that run when a check box is clicked.
// The dialog only copies these values to and from its widgets.

#include "core/engine/typesetoptions.h"

namespace lumetta::config {

// A check box (checked = ticked) or a radio button (checked = selected).
struct Choice {
    bool checked = false;
    bool enabled = true;
    bool operator==(const Choice&) const = default;
};

struct OptionsForm {
    // "空格"
    Choice trim;       // 选择框1 "删除段首尾空格"
    Choice indent;     // 选择框2 "增加段首缩进空格"
    Choice fullWidth;  // 单选框1 "全角"
    Choice halfWidth;  // 单选框2 "半角"
    // "段落"
    Choice paragraphs;     // 选择框3 "删除空段落"
    Choice noBlankLine;    // 单选框3 "段落之间无空行"
    Choice oneBlankLine;   // 单选框4 "段落之间空一行"
    Choice twoBlankLines;  // 单选框5 "段落之间空两行"
    Choice joinLines;      // 选择框4 "删除非段落换行"
    // "繁简转换"
    Choice noScript;     // 单选框6 "不转换"
    Choice traditional;  // 单选框7 "转换到繁体字"
    Choice simplified;   // 单选框8 "转换到简体字"
    // 组合框1 "繁体字标准", beside "转换到繁体字": enabled with it (traditionalVariantEnabled)
    engine::TraditionalVariant traditionalVariant = engine::TraditionalVariant::Standard;
    // "半角/全角"
    Choice noWidth;     // 单选框9 "不转换"
    Choice halfToFull;  // 单选框10 "半角转全角"
    Choice fullToHalf;  // 单选框11 "全角转半角"
    // "标点"
    Choice fixPunctuation;  // 选择框5 "标点修正"
    Choice fixQuotes;       // 选择框6 "引号修正"
    // "特殊功能(选用)"
    Choice stripLeading;   // 选择框7 "去段首干扰符(仅半角字符)"
    Choice stripTrailing;  // 选择框8 "去段尾干扰符(仅半角字符)"
    Choice indentBlank;    // 选择框9 "在空行中增加空格"
    Choice copyAfter;      // 选择框11 "排版后拷贝全文"
    Choice cutAfter;       // 选择框10 "排版后剪切全文"
    Choice minimize;       // 选择框12 "排版后最小化窗口"
    // "增强"
    Choice keepChapterHeadings;  // 选择框13 "保留章节标题"
    Choice latinSpaceAtJoins;    // 选择框14 "合并换行时保留英文空格"
    Choice spaceCjkLatin;        // 选择框15 "中英文之间加空格"
    Choice cornerQuotes;         // 选择框16 "使用直角引号"
    Choice replacementRules;     // 选择框17 "应用替换规则"

    bool operator==(const OptionsForm&) const = default;
};

// Shows `options` in `form`. Controls that the load disables without setting ("全角"/"半角"
// with indentation off; the paragraph radios and "删除非段落换行" with paragraph processing
// off) keep the selection they had.
void loadOptionsIntoDialog(const engine::TypesetOptions& options, OptionsForm& form);

// The options the form stands for; fields the dialog does not show are taken from `current`.
engine::TypesetOptions storeDialogIntoOptions(const OptionsForm& form,
                                              engine::TypesetOptions current);

// Whether "繁体字标准" can be chosen: only while the conversion to traditional is.
bool traditionalVariantEnabled(const OptionsForm& form);

// The interlocks, each after the named check box's tick has changed.
void indentationClicked(OptionsForm& form, const engine::TypesetOptions& options);
void trimmingClicked(OptionsForm& form);
void paragraphsClicked(OptionsForm& form);
void copyAfterClicked(OptionsForm& form);
void cutAfterClicked(OptionsForm& form);

}  // namespace lumetta::config
