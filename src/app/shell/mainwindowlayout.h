#pragma once
// Where the main window's elements go for a given client size and set of visible bars. A pure
// computation in pixels (halves truncated toward zero), so that the rules can be checked
// without a window; MainWindow applies the result.

namespace lumetta::app {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct LayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    int windowWidth = 0;  // the frame's width, which the width thresholds compare against
    bool toolbarShown = false;
    bool upperQuickBarShown = false;
    bool lowerQuickBarShown = false;
    bool findReplaceBarShown = false;
    Size progressLabel;
    Size progressBar;
    bool newsBoxShown = false;
};

// Heights the layout reserves for each strip.
inline constexpr int kToolbarHeight = 39;
inline constexpr int kUpperQuickBarHeight = 31;
inline constexpr int kLowerQuickBarHeight = 30;
inline constexpr int kFindReplaceBarHeight = 30;
inline constexpr int kStatusBarHeight = 22;

struct LowerQuickBarControls {
    int copyAfterRunLeft = 0;      // "排版后拷贝"
    int cutAfterRunLeft = 0;       // "排版后剪切"
    int minimizeAfterRunLeft = 0;  // "排版后最小化窗口"
    int copyToTypesetLeft = 0;     // "复制即排版(    )"
    bool operator==(const LowerQuickBarControls&) const = default;
};

struct MainWindowLayout {
    bool advertisementVisible = false;
    bool toolsButtonVisible = false;       // "排版小工具"
    bool conversionRadiosVisible = false;  // "繁體字", "简体字", "无变化"
    Rect editor;
    Rect progressLabel;
    Rect progressBar;
    int statusPart3Width = 0;
    Rect findReplaceBar;
    Rect upperQuickBar;
    int toolsButtonLeft = 0;
    Rect lowerQuickBar;
    LowerQuickBarControls lowerControls;
    int advertisementLeft = 0;
    int newsBoxWidth = 0;
    // The toolbar ends where the news box or the advertisement begins, where either is shown.
    int toolbarWidth = 0;
};

MainWindowLayout layoutMainWindow(const LayoutInput& in);

}  // namespace lumetta::app
