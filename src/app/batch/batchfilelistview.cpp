/*
 * Keeps a QTreeWidget of input files in step with a core batch::BatchFileList. Every change goes
 * to m_files first, and then the widget's top-level items are made or deleted to match, so item
 * index n stands for m_files.rows()[n]. Adding builds items only for the rows the core appended.
 * Removing deletes items in the order the core returns. A context menu, double-click, Delete and
 * Ctrl+A act on the selection, and the menu's add and start entries are passed on as signals for
 * the owning window.
 */
#include "app/batch/batchfilelistview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <vector>

#include "app/batch/filesystemnames.h"
#include "app/platform/addressopener.h"

namespace lumetta::app {

namespace {

// Column order matches the header labels set in the constructor; only PathColumn and StateColumn
// are read back by index.
enum Column { PathColumn, NameColumn, KindColumn, StateColumn };

// A two-way choice: PlainText gets its own label and every other FileKind gets the second one.
QString kindText(batch::FileKind kind) {
    return kind == batch::FileKind::PlainText ? QStringLiteral("纯文本")
                                              : QStringLiteral("网页文件");
}

// The core's UTF-8 text is converted with an explicit length, since a string_view need not end in
// a null.
QString stateText(batch::RowState state) {
    const std::string_view text = batch::rowStateText(state);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

BatchFileListView::BatchFileListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("播放列表框"));
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("欲转换的文件地址"), QStringLiteral("文件名"),
                     QStringLiteral("格式"), QStringLiteral("状态")});
    // Pixel widths for the four columns in Column order; the loop bound 4 must match both this
    // array and setColumnCount.
    const int widths[] = {370, 120, 80, 100};
    for (int column = 0; column < 4; ++column) setColumnWidth(column, widths[column]);
    // With stretching off, the state column keeps its 100 pixels instead of filling the rest of
    // the viewport.
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // Extended row selection lets several rows be removed at once; removeSelectedRows and
    // openFirstSelected read whole rows through selectedRows().
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Files dropped on the list are the window's to take.
    setAcceptDrops(false);

    // The menu is a child of the view, so Qt deletes it with the view; prepareMenu shows or hides
    // its entries before each popup.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("列表框菜单"));
    m_open = m_menu->addAction(QStringLiteral("用记事本打开(&E)..."), this,
                               &BatchFileListView::openFirstSelected);
    m_remove = m_menu->addAction(QStringLiteral("从列表中删除(&D)"), this,
                                 &BatchFileListView::removeSelectedRows);
    // Shown in the menu only; the key itself is handled by the list.
    m_remove->setShortcut(QKeySequence(Qt::Key_Delete));
    m_remove->setShortcutContext(Qt::WidgetShortcut);
    // Kept so prepareMenu can hide it together with the remove entry, leaving no stray divider
    // above the add entry when nothing is selected.
    m_removeSeparator = m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("添加文件(&A)"), this, &BatchFileListView::addFilesRequested);
    m_menu->addAction(QStringLiteral("开始批量排版(&B)"), this, &BatchFileListView::startRequested);

    // The clicked item is not passed on: the double-click opens the selected row with the lowest
    // index.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &BatchFileListView::openFirstSelected);
}

// Relies on the core appending accepted paths at the end of its rows: every row from the old size
// onwards gets a new item, built from the stored path rather than the input text. Example: with 3
// rows and 5 paths of which the core accepts 3, firstNew is 3, the core grows to 6 rows, and items
// for rows 3 to 5 are added.
std::size_t BatchFileListView::addFilesToList(const QStringList& paths) {
    std::vector<std::string> fileSystemPaths;
    fileSystemPaths.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths) fileSystemPaths.push_back(toFileSystemPath(path));
    const std::size_t firstNew = m_files.rows().size();
    const std::size_t added = m_files.addFiles(fileSystemPaths);
    QList<QTreeWidgetItem*> items;
    for (std::size_t row = firstNew; row < m_files.rows().size(); ++row) {
        const batch::BatchRow& file = m_files.rows()[row];
        const QString path = fromFileSystemPath(file.path);
        // The name column shows the last path component as cut by the core, converted back through
        // the same file-system mapping as the full path.
        const std::string_view name = batch::fileNameOf(file.path);
        items << new QTreeWidgetItem(QStringList{path, fromFileSystemPath(std::string(name)),
                                                 kindText(file.kind), stateText(file.state)});
    }
    // One batch insert for all new items instead of one per row.
    addTopLevelItems(items);
    return added;
}

// The core decides which selected rows may go and returns them. Selected rows it refuses keep
// their items, so list and core stay the same length.
void BatchFileListView::removeSelectedRows() {
    std::vector<std::size_t> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.push_back(static_cast<std::size_t>(index.row()));
    // Highest first, so that the indices still to come stay valid.
    for (const std::size_t row : m_files.removeRows(std::move(selected)))
        delete takeTopLevelItem(static_cast<int>(row));
}

// Core first, then widget, so both drop to zero rows together; QTreeWidget::clear removes the
// items but keeps the header.
void BatchFileListView::clearList() {
    m_files.clear();
    clear();
}

void BatchFileListView::openFirstSelected() {
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    // selectedRows() comes in no promised order, so the minimum is searched. For example, rows
    // selected as 7, 2 and 5 open row 2.
    int first = selected.front().row();
    for (const QModelIndex& index : selected) first = std::min(first, index.row());
    // The path column holds the text made by fromFileSystemPath, so it becomes a file URL without
    // a further conversion.
    platform::openAddress(QUrl::fromLocalFile(topLevelItem(first)->text(PathColumn)));
}

// row must be below the list's row count, since the item pointer is used as returned. The reason
// goes to the state cell's tooltip, and the default empty reason clears an earlier one.
void BatchFileListView::setRowState(std::size_t row, batch::RowState state, const QString& reason) {
    m_files.setState(row, state);
    QTreeWidgetItem* item = topLevelItem(static_cast<int>(row));
    item->setText(StateColumn, stateText(state));
    item->setToolTip(StateColumn, reason);
}

QString BatchFileListView::lastAddFolder() const {
    return fromFileSystemPath(m_files.lastAddFolder());
}

void BatchFileListView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so the Delete key on the numeric keypad counts the same as the
    // main one.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        removeSelectedRows();
        return;
    }
    // Returning in both cases keeps every Ctrl+A combination away from QTreeWidget's own handling.
    if (event->key() == Qt::Key_A && modifiers.testFlag(Qt::ControlModifier)) {
        // Ctrl alone selects every row; Ctrl with Shift or Alt is not select-all.
        if (modifiers == Qt::ControlModifier) selectAll();
        return;
    }
    // Every other key, and Delete with a modifier, gets the normal tree handling.
    QTreeWidget::keyPressEvent(event);
}

void BatchFileListView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is refreshed on every opening, so its entries follow the selection at that moment.
    prepareMenu();
    m_menu->popup(event->globalPos());
}

// Example: with two rows selected, remove and its separator are shown and open is hidden; with
// none selected, only add and start remain.
void BatchFileListView::prepareMenu() {
    const qsizetype selected = selectionModel()->selectedRows().size();
    m_remove->setVisible(selected > 0);
    m_removeSeparator->setVisible(selected > 0);
    m_open->setVisible(selected == 1);
}

}  // namespace lumetta::app
