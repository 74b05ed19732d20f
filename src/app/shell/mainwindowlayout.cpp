/*
 * Computes where each element of the main window goes from the client size, the frame's width and
 * which strips are shown, reading no widget. The editor's rectangle comes first: it starts as the
 * client height less the status bar and gives up the height of each shown strip. Most other
 * rectangles then hang off the editor's width or the client's edges.
 */
#include "app/shell/mainwindowlayout.h"

#include <algorithm>

namespace lumetta::app {

MainWindowLayout layoutMainWindow(const LayoutInput& in) {
    const int cw = in.clientWidth;
    const int ch = in.clientHeight;
    MainWindowLayout out;
    // These thresholds compare the frame's width, not the client's: a frame exactly 645 wide shows
    // the advertisement but not the tools button, which needs 646.
    out.advertisementVisible = in.windowWidth >= 645;
    out.toolsButtonVisible = in.windowWidth >= 646;
    out.conversionRadiosVisible = in.windowWidth >= 620;

    int top = 0;
    int height = ch - kStatusBarHeight;
    // Only the toolbar and the upper bar push the editor down; the lower bars only shorten it. For
    // example, with a client height of 600 and both upper strips shown, top = 39 + 31 = 70 and
    // height = 600 - 22 - 39 - 31 = 508.
    if (in.toolbarShown) top += kToolbarHeight, height -= kToolbarHeight;
    if (in.upperQuickBarShown) top += kUpperQuickBarHeight, height -= kUpperQuickBarHeight;
    if (in.lowerQuickBarShown) height -= kLowerQuickBarHeight;
    if (in.findReplaceBarShown) height -= kFindReplaceBarHeight;
    out.editor = {0, top, cw, height};

    // Each is centred in the client area and then raised by the status bar's height. For example,
    // cw 800 and a label width of 200 give left (800 - 200) / 2 = 300.
    out.progressLabel = {(cw - in.progressLabel.width) / 2,
                         (ch - in.progressLabel.height) / 2 - kStatusBarHeight,
                         in.progressLabel.width, in.progressLabel.height};
    out.progressBar = {(cw - in.progressBar.width) / 2,
                       (ch - in.progressBar.height) / 2 + 9 - kStatusBarHeight,
                       in.progressBar.width, in.progressBar.height};
    out.statusPart3Width = cw - 200 + 12;

    // The bar is a frame wider than the window whose borders fall outside the client area.
    const int findTop =
        ch - kFindReplaceBarHeight - kStatusBarHeight - 13 - (in.lowerQuickBarShown ? 32 : 0);
    out.findReplaceBar = {-5, findTop, cw + 20, kFindReplaceBarHeight};

    out.upperQuickBar = {0, in.toolbarShown ? 35 : -4, out.editor.width, kUpperQuickBarHeight};
    out.toolsButtonLeft = out.upperQuickBar.width - 90;

    const int w = out.editor.width;
    out.lowerQuickBar = {0, ch - 31 - 24, w, kLowerQuickBarHeight};
    out.lowerControls = {w - 425, w - 339, w - 252, w - 127};
    out.advertisementLeft = cw - 212;
    out.newsBoxWidth = cw - 414;
    // With the news box shown the toolbar is capped at 416. Otherwise it stops at the
    // advertisement's left edge (cw - 212) when that is visible. The max below keeps a narrow
    // client from giving a negative width.
    if (in.newsBoxShown)
        out.toolbarWidth = std::min(416, cw);
    else
        out.toolbarWidth = out.advertisementVisible ? out.advertisementLeft : cw;
    out.toolbarWidth = std::max(0, out.toolbarWidth);
    return out;
}

}  // namespace lumetta::app
