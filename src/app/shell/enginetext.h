#pragma once
// The boundary between Qt's text (UTF-16, LF line ends) and the engine's (GB18030 bytes, CR LF
// line ends). Conversions go through the core's codec so that the window and lumetta-cli turn
// the same bytes into the same text.

#include <QString>
#include <string>
#include <string_view>

namespace lumetta::app {

std::string toEngineText(const QString& text);
QString fromEngineText(std::string_view engineText);

// Text from the clipboard or another program with its CR LF line ends made LF, as the editor
// keeps them.
QString withLineFeeds(QString text);

}  // namespace lumetta::app
