#pragma once
// Opening pages of the product's web site ("站点地址") in the user's browser, for the menu
// entries, the about window and the label `广告`.

#include <QString>
#include <string_view>

class QWidget;

namespace lumetta::app {

// The site's paths that the program links to.
inline constexpr std::string_view kHomePagePath = "/";
inline constexpr std::string_view kProductPagePath = "/doradevozi/";
inline constexpr std::string_view kForumPagePath = "/bbs/";

// Opens `path` of `site` in the user's browser. Without a site, or when the desktop refuses
// the address, a message box over `window` says so.
void openSitePage(QWidget* window, const QString& site, std::string_view path);

}  // namespace lumetta::app
