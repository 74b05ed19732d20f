#pragma once
// Everything the desktop program keeps in config.ini besides the run counters: the window's
// states and size, the editor font, the typesetting options and the editing environment.
// Reading takes every key with its default; writing lists the keys in the order in which the
// program saves them at exit. Texts that name fonts or files are UTF-8 here and GB18030 in the
// file; the signatures stay GB18030, as the engine takes them.

#include <string>
#include <string_view>

#include "core/config/inifile.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::config {

// The settings version this program writes; another version in the file means defaults.
inline constexpr std::string_view kSettingsVersion = "3.0.8";

inline constexpr std::string_view kVersionKey = "版本";
inline constexpr std::string_view kStartCounterKey = "CONFIG1";
inline constexpr std::string_view kRunCounterKey = "CONFIG2";

// The editor's character format. `effects`: bit 1 bold, bit 2 italic. `colour`: a Windows
// COLORREF value (red in the low byte), 0 is black.
struct EditorFont {
    std::string faceName = "宋体";
    long long size = 10;
    long long verticalOffset = 3;
    long long colour = 0;
    long long effects = 0;

    bool operator==(const EditorFont&) const = default;
};

// The editor text kept between sessions in a file of its own.
struct EditingEnvironment {
    std::string associatedFilePath;  // "编辑环境载入文本文件地址"
    bool fileAssociated = false;     // "编辑环境是否载入文本文件": anything but "假"
    std::string textFilePath;        // "编辑环境文件位置"
    long long firstVisibleLine = 0;  // "编辑环境光标位置"
    long long caretPosition = 0;     // "编辑环境光标具体位置"

    bool operator==(const EditingEnvironment&) const = default;
};

struct AppSettings {
    bool oneKeyTypesetting = false;    // "一键排版"
    bool wordWrap = true;              // "自动换行": written, never read back
    bool findReplaceBarShown = false;  // "文本替换"
    bool checkForUpdates = false;      // "升级提示"
    bool copyToTypeset = false;        // "复制即排版"
    bool enterIndents = false;         // "按回车键缩进换行"
    EditorFont font;
    bool alwaysOnTop = false;         // "置顶"
    bool hideToTray = false;          // "最小化到托盘"
    bool toolbarShown = false;        // "显示导航按钮"
    bool upperQuickBarShown = false;  // "显示功能快捷栏上"
    bool lowerQuickBarShown = false;  // "显示功能快捷栏下"
    bool maximised = false;           // "窗口全屏"
    std::string windowWidth;          // "窗口宽度" as stored; empty: no size stored
    std::string windowHeight;         // "窗口高度" as stored
    engine::TypesetOptions options;   // the twenty flags, the signatures and "首尾签名"
    EditingEnvironment editing;       // read always, written only with `saveEditorState`
    std::string version;              // "版本", "0" when missing
    std::string siteAddress;          // "站点地址", empty when missing: no network use

    bool operator==(const AppSettings&) const = default;
};

AppSettings readAppSettings(const IniFile& file);

// Writes what the program saves at exit, in its order. The window size only when the window
// is not maximised (a maximised exit keeps the size stored before); the editing environment
// only with `saveEditorState`, and its file path only when one is associated.
void writeAppSettings(IniFile& file, const AppSettings& settings);

// Adds one to a counter key: a missing or empty value becomes "1", any other the number read
// from it plus one.
void incrementCounter(IniFile& file, std::string_view key);

// Of each pair of options that exclude each other, the second goes off: twoBlankLinesBetween
// beside blankLineBetween, toSimplified beside toTraditional, cutAfterRun beside copyAfterRun.
void normaliseOptions(engine::TypesetOptions& options);

}  // namespace lumetta::config
