#pragma once
// The editor's plain text made from the text the document holds, without asking the editor:
// its own toPlainText walked the whole document and took over half a second for 50 million
// characters.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace lumetta::app {

// `text` as the editor keeps it once it is put in: every kind of paragraph break (CR LF, CR,
// the paragraph separator, the frame marks) one line feed, as a typed break is recorded.
std::u16string heldTextOf(QStringView text);

// `held` as the editor's toPlainText gives it: a no-break space becomes a space, a line or
// paragraph separator (and the frame marks the editor keeps) a line feed.
QString plainTextOf(std::u16string_view held);

}  // namespace lumetta::app
