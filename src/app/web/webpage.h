#pragma once
// A web page's bytes as engine text, for the open-web-page window and the news box.

#include <QByteArray>
#include <string>

namespace lumetta::app {

// Engine text (GB18030, CR LF) of a page's `body`. The charset comes from the HTTP header's
// Content-Type when it names one (a byte-order mark still wins), otherwise from the page as
// files are read: valid UTF-8 is UTF-8, else the charset its <meta> declares, else GBK.
// Charsets other than the GB and UTF families are decoded by Qt when it knows them.
std::string webPageEngineText(const QByteArray& body, const QByteArray& contentType);

}  // namespace lumetta::app
