// MainWindow's chapter list: "章节列表" in "显示(&S)" shows the headings of the editor's text in
// a dock at the right; a click on one puts the caret on it and scrolls it into view.
#include <QTextBlock>

#include "app/chapters/chapterlist.h"
#include "app/chapters/chapterpanel.h"
#include "app/shell/editor.h"
#include "app/shell/mainwindow.h"

namespace lumetta::app {

namespace {

// The window lays its strips out by hand inside the central widget: a dock that comes or goes
// changes that widget's size without resizing the window, so its layout runs again then.
class ClientResizeWatcher : public QObject {
public:
    ClientResizeWatcher(MainWindow* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_window->applyLayout();
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow* m_window;
};

}  // namespace

void MainWindow::connectChapterList() {
    auto* chapters = new ChapterList(m_editor->document(), this);
    m_chapterList = chapters;
    auto* panel = new ChapterPanel(*chapters, this);
    addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->hide();
    centralWidget()->installEventFilter(new ClientResizeWatcher(this));
    connect(m_commands.chapterList, &QAction::toggled, this, [chapters, panel](bool shown) {
        chapters->setActive(shown);
        panel->setVisible(shown);
    });
    connect(panel, &ChapterPanel::headingChosen, this, [this](int blockNumber) {
        const QTextBlock block = m_editor->document()->findBlockByNumber(blockNumber);
        if (!block.isValid()) return;
        QTextCursor cursor(block);
        m_editor->setTextCursor(cursor);
        m_editor->centerCursor();
        m_editor->setFocus();
    });
}

}  // namespace lumetta::app
