#pragma once
// The program's own clipboard writes. Each carries, next to the text, a format of the
// program's own, so that copy-to-typeset never takes what the program itself copied (a
// result, a report, a random string) for another program's copy.

#include <QString>

namespace lumetta::app {

void putOwnTextOnClipboard(const QString& text);
bool clipboardHoldsOwnText();

}  // namespace lumetta::app
