#pragma once
// The news box's browser (`超文本浏览框1`): it shows the page the site sent and nothing more.
// It loads no resource the page names (pictures, style sheets, frames), so that a page from
// the network never makes the program read a local file or make a further request; and it
// follows no link itself: the news box hands links to the user's browser.

#include <QTextBrowser>

namespace lumetta::app {

class NewsBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit NewsBrowser(QWidget* parent) : QTextBrowser(parent) { setOpenLinks(false); }

    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace lumetta::app
