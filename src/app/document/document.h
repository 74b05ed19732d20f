#pragma once
// The text the main window edits, as a document: the file it belongs to and that file's
// format, the undo history of every change, the modified mark and the text's length. It drives
// the editor widget: a long text goes in a piece at a time, long work (reading, recording a
// change, writing) runs on a thread of its own, and a text or file asked for meanwhile waits
// its turn. Whatever must not see half a text asks busy() first.

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <string_view>

#include "core/config/appsettings.h"
#include "core/document/undohistory.h"
#include "core/text/codec.h"

namespace lumetta::app {

class Editor;
struct ReadText;

class Document : public QObject {
    Q_OBJECT
public:
    // What the document is doing; anything but Idle is busy.
    enum class State { Idle, Reading, Filling, Recording, Saving };
    Q_ENUM(State)

    // Saved: the text is in its file. Failed: nothing was written (told by saveFailed or the
    // status bar). Pending: a long text is being written; saveFinished tells how it went.
    enum class SaveResult { Saved, Failed, Pending };

    explicit Document(Editor* editor, QObject* parent = nullptr);
    // Waits for work on a thread: it reads and changes the history.
    ~Document() override;

    State state() const { return m_state; }
    bool busy() const { return m_state != State::Idle; }
    // When busy, says in the status bar that the command must wait, and returns true.
    bool declineWhileBusy();

    const QString& filePath() const { return m_filePath; }
    const text::TextFormat& format() const { return m_format; }  // the file's encoding
    const document::UndoHistory& undoHistory() const { return m_history; }
    bool modifiedMarkShown() const { return m_modifiedMark; }
    qint64 byteLength() const { return m_byteLength; }  // in GB18030 bytes with CR LF
    // The editor's text as its toPlainText gives it, or its first `charCount` characters, from
    // the copy the history keeps in step with every change: the editor's own walk of 100 MB
    // stalled the window for over half a second. Only while idle: meanwhile the copy may be
    // behind the editor or changing on a thread.
    QString plainText(qsizetype charCount = -1) const;
    // Lends the held text to a reader on another thread (a typeset run), which makes of it what
    // plainText() gives, instead of copying it here: the copy of 100 MB stalled the window for
    // over 100 ms. Until returnText(), changes wait as they do while busy, undo and redo are
    // declined and the editor is read-only; saving, which only reads, goes on. Only while idle.
    std::u16string_view lendText();
    void returnText();

    // Replaces the editor's whole text as one change; `done` runs once it is in and recorded.
    // While busy the text waits and follows what goes on, in the order asked.
    void setText(const QString& text, std::function<void()> done = {});
    // Reads the file as the new text of the document, detecting its encoding and line breaks;
    // a file that cannot be read or is binary leaves the text as it was (loadFailed). Waits
    // its turn as setText does.
    void load(const QString& path);
    // Each file in turn replaces the text as an ordinary change; the file stays as it was.
    void replaceWithFiles(const QStringList& paths);
    // An empty text belonging to no file, with a history that starts anew.
    void startNew();
    // Writes the text to `path` in the file's format; on success `path` becomes the file.
    SaveResult save(const QString& path);
    void undo();
    void redo();

    // Keeps the working text in a new file in `folder` and notes in `into` where it is, with
    // the associated file, the first line shown and the caret. A failure is told.
    void saveEnvironment(const QString& folder, config::EditingEnvironment& into);
    // Puts back what saveEnvironment kept; the kept file is removed afterwards.
    void restoreEnvironment(const config::EditingEnvironment& from);

    // The editor's own edits and caret moves (its textEdited and selection signals).
    void recordEdit(int position, int removedCount, const QString& inserted);
    void noteSelection();

signals:
    void stateChanged(Document::State state);
    // Also when the file changed: the title names it.
    void modifiedMarkChanged(bool shown);
    void byteLengthChanged(qint64 bytes);
    void undoAvailabilityChanged(bool canUndo, bool canRedo);
    // Work on a thread has started or ended: nothing else may start meanwhile.
    void backgroundWorkChanged(bool working);
    void statusMessage(const QString& text);
    void loadFailed(const QString& path, const QString& reason);
    void saveFailed(const QString& path, const QString& reason);
    void saveFinished(bool saved);

private:
    void setState(State state);
    // Runs `job` now when idle, else once what goes on and what waited before it are done.
    // Every job ends in finish().
    void whenIdle(std::function<void()> job);
    // Idle again: `done` runs, then the next job that waited.
    void finish(const std::function<void()>& done);
    // The next job that waited, unless something goes on or the text is lent.
    void startNextWaiting();
    // Runs `work` in place, or for `large` work on a thread; `then` gets the result here.
    template <typename Work, typename Then>
    void run(bool large, Work work, Then then);
    void read(const QString& path, std::function<void(ReadText)> then);
    void replaceWithNextFile(QStringList paths);
    // Puts `text` into the editor and records it as one change, then `then`.
    void replaceText(const QString& text, std::function<void()> then);
    // Records a change of the editor's text in the history and the length. `makeEdit` builds
    // the edit; for a `large` one that is done on a thread of its own too.
    void record(bool large, std::function<document::TextEdit()> makeEdit,
                std::function<void()> then);
    // Applies an undo or redo step to the editor and records it. A long one is made by
    // `makeStep` on a thread, as its edit copies whole texts, and fills the editor in steps.
    void applyHistoryStep(document::UndoHistory::Step step);
    void applyLongHistoryStep(std::function<document::UndoHistory::Step()> makeStep);
    void setCaret(long caret);
    void showModifiedMark(bool shown);
    void tellUndoAvailability();

    Editor* m_editor;
    State m_state = State::Idle;
    std::deque<std::function<void()>> m_waiting;
    QFuture<void> m_background;
    bool m_inBackground = false;
    QString m_filePath;
    text::TextFormat m_format;
    document::UndoHistory m_history;
    bool m_modifiedMark = false;
    bool m_loadingSuppressed = false;  // a load's own changes do not mark the file modified
    bool m_lent = false;               // a reader on another thread holds the text
    qint64 m_byteLength = 0;
};

}  // namespace lumetta::app
