#pragma once
// BatchFileListView (`播放列表框`): the batch window's four-column list, one row per input file,
// kept in step with the core's BatchFileList, which decides what may join and leave it. Its
// pop-up menu `列表框菜单`, Delete and Ctrl+A act on the list; opening a file goes to the
// user's own application.

#include <QStringList>
#include <QTreeWidget>

#include "core/batch/batchfilelist.h"

class QAction;
class QMenu;

namespace lumetta::app {

class BatchFileListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit BatchFileListView(QWidget* parent);

    // Adds a waiting row for every accepted path not added before; returns how many.
    std::size_t addFilesToList(const QStringList& paths);
    // Deletes the selected rows that are not being worked on.
    void removeSelectedRows();
    // Deletes every row and forgets every path added.
    void clearList();
    // Opens the first selected row's file in the user's own application.
    void openFirstSelected();

    void setRowState(std::size_t row, batch::RowState state, const QString& reason = {});
    const batch::BatchFileList& files() const { return m_files; }
    QString lastAddFolder() const;
    QMenu* popupMenu() const { return m_menu; }

signals:
    void addFilesRequested();
    void startRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Shows the entries that apply to the current selection.
    void prepareMenu();

    batch::BatchFileList m_files;
    QMenu* m_menu;
    QAction* m_open;
    QAction* m_remove;
    QAction* m_removeSeparator;
};

}  // namespace lumetta::app
