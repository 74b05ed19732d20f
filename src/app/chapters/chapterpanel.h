#pragma once
// The chapter list as the window shows it (`章节列表`): a dock at the window's right with the
// number of headings and the headings themselves. A click on one asks to go there.

#include <QDockWidget>

class QLabel;
class QListWidget;

namespace lumetta::app {

class ChapterList;

class ChapterPanel : public QDockWidget {
    Q_OBJECT
public:
    ChapterPanel(const ChapterList& list, QWidget* parent = nullptr);

    QListWidget* listWidget() const { return m_list; }
    QLabel* countLabel() const { return m_count; }

signals:
    void headingChosen(int blockNumber);

private:
    void rebuild();

    const ChapterList& m_chapters;
    QLabel* m_count;
    QListWidget* m_list;
};

}  // namespace lumetta::app
