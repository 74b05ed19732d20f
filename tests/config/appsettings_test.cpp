/*
 * Tests the mapping between AppSettings and one section of an IniFile. readAppSettings fills
 * defaults for missing keys, and writeAppSettings writes keys in a fixed order with text stored in
 * GB18030, so UTF-8 names in the tests go through gb() before any lookup. The cases cover a round
 * trip, signatures spanning two lines, a maximised window keeping its stored size,
 * editing-environment keys written only when kept, a run counter parsed leniently from stored
 * text, and normaliseOptions clearing one option of each conflicting pair.
 */
#include "core/config/appsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/optionsconfig.h"
#include "core/text/codec.h"

namespace lumetta::config {
namespace {

// The file stores names and values in GB18030, so lookups and expected values must use these bytes
// and not UTF-8.
std::string gb(std::string_view utf8) {
    return text::utf8ToGb18030(utf8);
}

// The keys of the file's lines, in order, as UTF-8.
std::vector<std::string> keysInOrder(const IniFile& file) {
    std::vector<std::string> keys;
    // The whole file is decoded at once, so the keys returned compare directly with the UTF-8
    // literals in the tests.
    const std::string bytes = text::gb18030ToUtf8(file.bytes());
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Lines are split on CRLF only, which is what writeAppSettings produces; a bare LF would
        // stay inside its line.
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        // Section headers and blank lines have no '=' and are skipped, and the key is everything
        // before the first '=', untrimmed.
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        // The +2 steps over the CRLF; on the last line end equals size, so start passes size and
        // the loop ends.
        start = end + 2;
    }
    return keys;
}

TEST(AppSettings, MissingFileGivesTheReadDefaults) {
    // An empty IniFile gives what a missing config file would give.
    const AppSettings s = readAppSettings(IniFile{});
    EXPECT_EQ(s.font, EditorFont{});
    EXPECT_EQ(s.font.faceName, "宋体");
    EXPECT_EQ(s.font.size, 10);
    EXPECT_EQ(s.font.verticalOffset, 3);
    EXPECT_EQ(s.version, "0");
    EXPECT_EQ(s.windowWidth, "");
    EXPECT_FALSE(s.toolbarShown);
    EXPECT_EQ(s.options, engine::TypesetOptions{});
    // "0" is not "假": a missing key counts as a file associated (the caller checks the path).
    EXPECT_TRUE(s.editing.fileAssociated);
    EXPECT_EQ(s.siteAddress, "");
}

TEST(AppSettings, FreshFileListsTheKeysInSaveOrder) {
    IniFile file;
    AppSettings s;
    // The editing-environment keys are written only when saveEditorState is set, as a later test
    // shows, so they appear in the list only because of this line.
    s.options.saveEditorState = true;
    s.editing.associatedFilePath = "/home/用户/文章.txt";
    writeAppSettings(file, s);
    const std::vector<std::string> expected = {"一键排版",
                                               "自动换行",
                                               "文本替换",
                                               "升级提示",
                                               "复制即排版",
                                               "按回车键缩进换行",
                                               "首尾签名",
                                               "首签名",
                                               "尾签名",
                                               "字体大小",
                                               "字体名称",
                                               "纵向偏移",
                                               "文本颜色",
                                               "文本效果",
                                               "置顶",
                                               "最小化到托盘",
                                               "显示导航按钮",
                                               "显示功能快捷栏上",
                                               "显示功能快捷栏下",
                                               "窗口全屏",
                                               "窗口高度",
                                               "窗口宽度",
                                               "全角空格",
                                               "修正空格",
                                               "删除首尾空格",
                                               "修正换行",
                                               "双换行",
                                               "三换行",
                                               "清除非段落换行",
                                               "统一成繁体",
                                               "统一成简体",
                                               "全角转半角",
                                               "修正标点",
                                               "标点修正",
                                               "引号修正",
                                               "去段首干扰",
                                               "去干扰符",
                                               "空行补空格",
                                               "自动拷贝",
                                               "自动剪切",
                                               "最小化",
                                               "保存编辑环境",
                                               "编辑环境载入文本文件地址",
                                               "编辑环境是否载入文本文件",
                                               "编辑环境文件位置",
                                               "编辑环境光标位置",
                                               "编辑环境光标具体位置",
                                               "保留章节标题",
                                               "合并换行时保留英文空格",
                                               "中英文之间加空格",
                                               "使用直角引号",
                                               "应用替换规则",
                                               "繁体字标准"};
    // Vector equality checks the order as well, so adding or moving a key in writeAppSettings must
    // change this list.
    EXPECT_EQ(keysInOrder(file), expected);
}

TEST(AppSettings, RoundTripKeepsEveryValue) {
    AppSettings s;
    // Chained assignment sets each flag to true, and every field below gets a non-default value,
    // so a field lost in writing or reading makes the final comparison fail.
    s.oneKeyTypesetting = s.findReplaceBarShown = s.checkForUpdates = true;
    s.copyToTypeset = s.enterIndents = s.alwaysOnTop = s.hideToTray = true;
    s.toolbarShown = s.lowerQuickBarShown = true;
    s.font = {"文泉驿微米黑", 14, 5, 0x0000FF, 3};
    s.windowWidth = "900";
    s.windowHeight = "600";
    s.options = engine::defaultOptions();
    s.options.fixQuotes = s.options.saveEditorState = s.options.signaturesEnabled = true;
    s.options.traditionalVariant = engine::TraditionalVariant::HongKong;
    // The CRLF inside the signature tests how a value spanning two lines is stored and read back.
    s.options.headSignature = gb("第一行\r\n第二行");
    s.options.tailSignature = gb("完");
    s.editing = {"/tmp/文章 一.txt", true, "/tmp/lumetta-editor-1.txt", 12, 345};
    s.version = "3.0.8";
    IniFile file;
    writeAppSettings(file, s);
    // The version is set in the file directly after writing, so the comparison does not depend on
    // what writeAppSettings stores under that key.
    file.setValue(kSection, gb(kVersionKey), "3.0.8");
    // Going through bytes() and fromBytes checks the serialised form, not only the object held in
    // memory.
    EXPECT_EQ(readAppSettings(IniFile::fromBytes(file.bytes())), s);
}

TEST(AppSettings, TwoLineSignatureIsStoredOnOneLineWithFF) {
    AppSettings s;
    s.options.headSignature = gb("甲\r\n乙");
    IniFile file;
    writeAppSettings(file, s);
    // The CRLF inside the value is stored as the single byte 0xFF, so the key stays on one INI
    // line; reading turns it back into CRLF, as the next check shows.
    EXPECT_NE(file.bytes().find(gb("首签名") + "=" + gb("甲") + "\xFF" + gb("乙") + "\r\n"),
              std::string::npos);
    EXPECT_EQ(readAppSettings(file).options.headSignature, gb("甲\r\n乙"));
}

TEST(AppSettings, MaximisedExitKeepsTheStoredSize) {
    IniFile file;
    AppSettings s;
    s.windowWidth = "800";
    s.windowHeight = "500";
    writeAppSettings(file, s);
    // The second write is made maximised with a larger size, and the read gives back the size from
    // the first write, so a maximised write leaves the stored width and height alone.
    s.maximised = true;
    s.windowWidth = "1280";
    s.windowHeight = "800";
    writeAppSettings(file, s);
    const AppSettings read = readAppSettings(file);
    EXPECT_TRUE(read.maximised);
    EXPECT_EQ(read.windowWidth, "800");
    EXPECT_EQ(read.windowHeight, "500");
}

TEST(AppSettings, EditingEnvironmentIsWrittenOnlyWhenKept) {
    struct Case {
        bool keep;
        std::string path;
        const char* associatedText;  // nullptr: key not written
    } cases[] = {
        {false, "/tmp/a.txt", nullptr},
        {true, "/tmp/a.txt", "真"},
        {true, "", "假"},
    };
    for (const Case& c : cases) {
        IniFile file;
        AppSettings s;
        s.options.saveEditorState = c.keep;
        s.editing.associatedFilePath = c.path;
        writeAppSettings(file, s);
        const auto stored = file.value(kSection, gb("编辑环境是否载入文本文件"));
        if (c.associatedText == nullptr) {
            EXPECT_FALSE(stored.has_value());
        } else {
            EXPECT_EQ(stored, gb(c.associatedText));
            // fileAssociated as read back follows only whether a path was given.
            EXPECT_EQ(readAppSettings(file).editing.fileAssociated, !c.path.empty());
        }
    }
    // An empty path leaves the path stored earlier as it was.
    IniFile file =
        IniFile::fromBytes("[doradevozi]\r\n" + gb("编辑环境载入文本文件地址") + "=/old.txt\r\n");
    AppSettings s;
    s.options.saveEditorState = true;
    writeAppSettings(file, s);
    // Writing with an empty associatedFilePath keeps "/old.txt" from the existing file.
    EXPECT_EQ(readAppSettings(file).editing.associatedFilePath, "/old.txt");
}

TEST(AppSettings, CounterCountsFromWhatIsStored) {
    struct Case {
        const char* stored;  // nullptr: key missing
        std::string expected;
    } cases[] = {{nullptr, "1"}, {"", "1"}, {"41", "42"}, {"abc", "1"}, {"7x", "8"}};
    for (const Case& c : cases) {
        IniFile file;
        // "CONFIG2" is the key that incrementCounter uses for kRunCounterKey, as the check below
        // shows; the counter is stored as decimal text.
        if (c.stored) file.setValue(kSection, "CONFIG2", c.stored);
        incrementCounter(file, kRunCounterKey);
        EXPECT_EQ(file.value(kSection, "CONFIG2"), c.expected) << (c.stored ? c.stored : "-");
    }
}

TEST(AppSettings, NormaliseDropsTheSecondOfEachPair) {
    engine::TypesetOptions o;
    // Both options of each pair are set, and only the first of each survives normaliseOptions.
    o.blankLineBetween = o.twoBlankLinesBetween = true;
    o.toTraditional = o.toSimplified = true;
    o.copyAfterRun = o.cutAfterRun = true;
    normaliseOptions(o);
    EXPECT_TRUE(o.blankLineBetween && o.toTraditional && o.copyAfterRun);
    EXPECT_FALSE(o.twoBlankLinesBetween || o.toSimplified || o.cutAfterRun);

    engine::TypesetOptions single;
    // Only the second option of each pair is set, and it stays, so normaliseOptions clears the
    // second one only when the first is also set.
    single.twoBlankLinesBetween = single.toSimplified = single.cutAfterRun = true;
    engine::TypesetOptions unchanged = single;
    normaliseOptions(single);
    EXPECT_EQ(single, unchanged);
}

}  // namespace
}  // namespace lumetta::config
