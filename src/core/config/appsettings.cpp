/*
 * Maps AppSettings to and from config.ini keys through the flag, integer and text helpers of
 * optionsconfig. Reading fills every field from its key, or from the default passed with it.
 * Writing puts the keys in a fixed order, with the classic option flags before the editing
 * environment and the newer flags after it. Texts that name fonts, files or the site are converted
 * from GB18030 when read and back to GB18030 when written.
 */
#include "core/config/appsettings.h"

#include "core/config/optionsconfig.h"
#include "core/text/codec.h"

namespace lumetta::config {

namespace {

// UTF-8 literals, converted to GB18030 before they are compared with or written to the file.
constexpr std::string_view kTrue = "真";
constexpr std::string_view kFalse = "假";

// The fallback is converted to GB18030 first so that it passes through the same decoding as a
// stored value: a missing "字体名称" still gives "宋体".
std::string readUtf8Text(const IniFile& file, std::string_view key, std::string_view fallback) {
    return text::gb18030ToUtf8(readText(file, key, text::utf8ToGb18030(fallback)));
}

void writeUtf8Text(IniFile& file, std::string_view key, std::string_view value) {
    writeText(file, key, text::utf8ToGb18030(value));
}

}  // namespace

AppSettings readAppSettings(const IniFile& file) {
    AppSettings s;
    s.oneKeyTypesetting = readFlag(file, "一键排版");
    s.findReplaceBarShown = readFlag(file, "文本替换");
    s.checkForUpdates = readFlag(file, "升级提示");
    s.copyToTypeset = readFlag(file, "复制即排版");
    s.enterIndents = readFlag(file, "按回车键缩进换行");
    s.font.faceName = readUtf8Text(file, "字体名称", "宋体");
    s.font.size = readInteger(file, "字体大小", "10");
    s.font.verticalOffset = readInteger(file, "纵向偏移", "3");
    s.font.colour = readInteger(file, "文本颜色", "0");
    s.font.effects = readInteger(file, "文本效果", "0");
    s.alwaysOnTop = readFlag(file, "置顶");
    s.hideToTray = readFlag(file, "最小化到托盘");
    s.toolbarShown = readFlag(file, "显示导航按钮");
    s.upperQuickBarShown = readFlag(file, "显示功能快捷栏上");
    s.lowerQuickBarShown = readFlag(file, "显示功能快捷栏下");
    s.maximised = readFlag(file, "窗口全屏");
    // The window size is kept as the raw stored text; a missing key gives an empty string.
    s.windowWidth = readText(file, "窗口宽度", "");
    s.windowHeight = readText(file, "窗口高度", "");
    readOptions(file, s.options);
    s.editing.associatedFilePath = readUtf8Text(file, "编辑环境载入文本文件地址", "");
    // The stored bytes are compared with the GB18030 form of "假", since the file holds GB18030;
    // any other value, the default "0" included, reads as true.
    s.editing.fileAssociated =
        readText(file, "编辑环境是否载入文本文件", "0") != text::utf8ToGb18030(kFalse);
    s.editing.textFilePath = readUtf8Text(file, "编辑环境文件位置", "");
    s.editing.firstVisibleLine = readInteger(file, "编辑环境光标位置", "0");
    s.editing.caretPosition = readInteger(file, "编辑环境光标具体位置", "0");
    s.version = readText(file, kVersionKey, "0");
    s.siteAddress = readUtf8Text(file, "站点地址", "");
    return s;
}

void writeAppSettings(IniFile& file, const AppSettings& s) {
    writeFlag(file, "一键排版", s.oneKeyTypesetting);
    writeFlag(file, "自动换行", s.wordWrap);
    writeFlag(file, "文本替换", s.findReplaceBarShown);
    writeFlag(file, "升级提示", s.checkForUpdates);
    writeFlag(file, "复制即排版", s.copyToTypeset);
    writeFlag(file, "按回车键缩进换行", s.enterIndents);
    writeFlag(file, "首尾签名", s.options.signaturesEnabled);
    writeMultiLineText(file, "首签名", s.options.headSignature);
    writeMultiLineText(file, "尾签名", s.options.tailSignature);
    writeInteger(file, "字体大小", s.font.size);
    writeUtf8Text(file, "字体名称", s.font.faceName);
    writeInteger(file, "纵向偏移", s.font.verticalOffset);
    writeInteger(file, "文本颜色", s.font.colour);
    writeInteger(file, "文本效果", s.font.effects);
    writeFlag(file, "置顶", s.alwaysOnTop);
    writeFlag(file, "最小化到托盘", s.hideToTray);
    writeFlag(file, "显示导航按钮", s.toolbarShown);
    writeFlag(file, "显示功能快捷栏上", s.upperQuickBarShown);
    writeFlag(file, "显示功能快捷栏下", s.lowerQuickBarShown);
    writeFlag(file, "窗口全屏", s.maximised);
    if (!s.maximised) {
        writeText(file, "窗口高度", s.windowHeight);
        writeText(file, "窗口宽度", s.windowWidth);
    }
    // The flags are split at kClassicOptionFlagCount. The first part is written before the editing
    // environment and the rest after it, which fixes the order in which new keys are appended to
    // the section.
    const std::span<const engine::OptionFlag> flags = engine::optionFlags();
    for (const engine::OptionFlag& flag : flags.first(engine::kClassicOptionFlagCount))
        writeFlag(file, flag.configKey, s.options.*flag.member);
    if (s.options.saveEditorState) {
        const EditingEnvironment& e = s.editing;
        // An empty path leaves any path already stored in the file, while "编辑环境是否载入文本文件" is still
        // written as "假".
        if (!e.associatedFilePath.empty())
            writeUtf8Text(file, "编辑环境载入文本文件地址", e.associatedFilePath);
        writeUtf8Text(file, "编辑环境是否载入文本文件",
                      e.associatedFilePath.empty() ? kFalse : kTrue);
        writeUtf8Text(file, "编辑环境文件位置", e.textFilePath);
        writeInteger(file, "编辑环境光标位置", e.firstVisibleLine);
        writeInteger(file, "编辑环境光标具体位置", e.caretPosition);
    }
    for (const engine::OptionFlag& flag : flags.subspan(engine::kClassicOptionFlagCount))
        writeFlag(file, flag.configKey, s.options.*flag.member);
    writeTraditionalVariant(file, s.options.traditionalVariant);
    writeChapterHeadingPattern(file, s.options.chapterHeadingPattern);
}

// Example: a missing key reads as the default "0", so it becomes 0 + 1 = 1; a stored "" becomes
// "1"; a stored "7" becomes 8.
void incrementCounter(IniFile& file, std::string_view key) {
    const std::string stored = readText(file, key, "0");
    if (stored.empty())
        writeText(file, key, "1");
    else
        writeInteger(file, key, readInteger(file, key, "0") + 1);
}

// A pair where only one option is on, or neither, is left as it is.
void normaliseOptions(engine::TypesetOptions& o) {
    if (o.blankLineBetween && o.twoBlankLinesBetween) o.twoBlankLinesBetween = false;
    if (o.toTraditional && o.toSimplified) o.toSimplified = false;
    if (o.cutAfterRun && o.copyAfterRun) o.cutAfterRun = false;
}

}  // namespace lumetta::config
