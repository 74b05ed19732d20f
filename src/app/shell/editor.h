#pragma once
// The main editor (`超级编辑框1`): a plain-text editor for large documents, with the editor
// font of the configuration and the engine-text boundary.

#include <QPlainTextEdit>
#include <functional>

#include "core/config/appsettings.h"

namespace lumetta::app {

class Editor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);

    // Face, size, bold/italic (effects bits 1 and 2) and colour (red in the low byte). The
    // vertical offset has no counterpart here; it is kept in the configuration only.
    void applyFont(const config::EditorFont& font);

    // The whole text in the engine's form (GB18030, CR LF).
    std::string engineText() const;

    // Replaces the whole text a piece at a time, one piece per turn of the event loop, so that
    // a text of many megabytes never freezes the window; `done` runs once all of it is in.
    // The editor is disabled meanwhile. Reports no textEdited: the caller tells the change.
    void replaceTextInSteps(const QString& text, std::function<void()> done);
    bool filling() const { return m_filling; }

    // Replaces `removedCount` characters at `position` by `inserted`, reporting no textEdited.
    void replaceQuietly(int position, int removedCount, const QString& inserted);

    // Enter starts the new line with two full-width spaces.
    void setEnterIndents(bool on) { m_enterIndents = on; }

    // The first line shown at the top and a way to make another line the first shown.
    int firstVisibleLine() const;
    void scrollToFirstVisibleLine(int line);

signals:
    // Every change of the text but the quiet ones above: what was at `position` for
    // `removedCount` characters is now `inserted` (LF line breaks).
    void textEdited(int position, int removedCount, const QString& inserted);
    // Local files dropped onto the editor, in the order of the drop.
    void filesDropped(const QStringList& paths);
    // The right mouse button asks for the context menu at `globalPosition`.
    void contextMenuWanted(const QPoint& globalPosition);
    // A text given in more than one step is `percent` in.
    void fillProgressed(int percent);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void reportChange(int position, int removedCount, int addedCount);

    int m_quiet = 0;
    bool m_enterIndents = false;
    bool m_filling = false;
};

// Maps the face names that Windows font settings use ("宋体", …), as config.ini stores them,
// to an installed CJK font.
void installFontSubstitutions();

}  // namespace lumetta::app
