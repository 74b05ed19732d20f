#include "app/document/document.h"

#include <QFileInfo>
#include <memory>

#include "app/document/plaintext.h"
#include "app/document/textfile.h"
#include "app/shell/backgroundwork.h"
#include "app/shell/editor.h"
#include "core/document/textlength.h"

namespace lumetta::app {

namespace {

// Files and texts from this size on are read, converted and written on a thread of their own.
constexpr qint64 kLargeFile = 4 << 20;

// Longer edits go into the editor in steps, as whole texts do, so that undoing a typeset
// run of many megabytes does not freeze the window.
constexpr std::size_t kLongEdit = 1 << 20;

std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}
QString fromU16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

Document::Document(Editor* editor, QObject* parent) : QObject(parent), m_editor(editor) {}

Document::~Document() {
    m_background.waitForFinished();
}

QString Document::plainText(qsizetype charCount) const {
    std::u16string_view text = m_history.text();
    if (charCount >= 0) text = text.substr(0, static_cast<std::size_t>(charCount));
    return plainTextOf(text);
}

std::u16string_view Document::lendText() {
    Q_ASSERT(!busy() && !m_lent);
    m_lent = true;
    // An edit would change the held text under the reader: the editor takes none meanwhile,
    // not even a cut or a paste from the menu, which a disabled editor still carries out.
    m_editor->setReadOnly(true);
    return m_history.text();
}

void Document::returnText() {
    m_lent = false;
    m_editor->setReadOnly(false);
    startNextWaiting();
}

void Document::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

bool Document::declineWhileBusy() {
    if (!busy()) return false;
    emit statusMessage(QStringLiteral("正在向编辑器中放入文本，请稍后再试"));
    return true;
}

void Document::whenIdle(std::function<void()> job) {
    // A text that arrives while another goes in (a run's result, say) follows it, rather than
    // being interleaved with it.
    if (busy() || m_lent) {
        m_waiting.push_back(std::move(job));
        return;
    }
    job();
}

void Document::finish(const std::function<void()>& done) {
    setState(State::Idle);
    if (done) done();
    // `done` may have started more work, which then goes first.
    startNextWaiting();
}

void Document::startNextWaiting() {
    if (busy() || m_lent || m_waiting.empty()) return;
    std::function<void()> next = std::move(m_waiting.front());
    m_waiting.pop_front();
    next();
}

template <typename Work, typename Then>
void Document::run(bool large, Work work, Then then) {
    // A small piece of work is done before the window could even show it was disabled.
    if (!large) {
        then(work());
        return;
    }
    m_inBackground = true;
    emit backgroundWorkChanged(true);
    m_background = runInBackground(this, std::move(work), [this, then](auto result) mutable {
        m_inBackground = false;
        emit backgroundWorkChanged(false);
        then(std::move(result));
    });
}

void Document::setText(const QString& text, std::function<void()> done) {
    whenIdle([this, text, done = std::move(done)] {
        replaceText(text, [this, done] { finish(done); });
    });
}

void Document::replaceText(const QString& text, std::function<void()> then) {
    setState(State::Filling);
    m_editor->replaceTextInSteps(text, [this, text, then = std::move(then)] {
        const bool large = std::max<std::size_t>(text.size(), m_history.text().size()) >= kLongEdit;
        record(
            large,
            [this, text] {
                // Not the text as given: the editor makes a CR LF one paragraph break.
                return document::TextEdit{0, m_history.text(), heldTextOf(text)};
            },
            then);
    });
}

void Document::record(bool large, std::function<document::TextEdit()> makeEdit,
                      std::function<void()> then) {
    // Copying, comparing and measuring a text of 100 MB takes seconds: for a large change the
    // history and the length are worked out on a thread of their own, and shown once known.
    const long caret = m_editor->textCursor().selectionStart();
    setState(State::Recording);
    run(
        large,
        [this, makeEdit = std::move(makeEdit), caret] {
            document::TextEdit edit = makeEdit();
            const auto change = static_cast<qint64>(document::engineByteLength(edit.inserted)) -
                                static_cast<qint64>(document::engineByteLength(edit.removed));
            m_history.contentChanged(std::move(edit), caret);
            return change;
        },
        [this, large, then = std::move(then)](qint64 change) {
            if (large) emit statusMessage(QStringLiteral("就绪"));
            m_byteLength += change;
            emit byteLengthChanged(m_byteLength);
            // Shown once: telling the window again drew the mark anew on every keystroke.
            if (!m_modifiedMark && !m_filePath.isEmpty() && !m_loadingSuppressed)
                showModifiedMark(true);
            tellUndoAvailability();
            then();
        });
}

void Document::recordEdit(int position, int removedCount, const QString& inserted) {
    const std::size_t start = std::min<std::size_t>(position, m_history.text().size());
    const std::size_t removed =
        std::min<std::size_t>(removedCount, m_history.text().size() - start);
    // A typed edit is recorded in place; it changes the state only for that moment.
    const State before = m_state;
    record(
        false,
        [this, start, removed, inserted] {
            return document::TextEdit{start, m_history.text().substr(start, removed),
                                      toU16(inserted)};
        },
        [this, before] {
            if (before == State::Idle)
                finish({});
            else
                setState(before);
        });
}

void Document::noteSelection() {
    // While a thread works on the history it is not touched here.
    if (!m_inBackground) m_history.selectionChanged(m_editor->textCursor().selectionStart());
}

void Document::read(const QString& path, std::function<void(ReadText)> then) {
    const bool large = QFileInfo(path).size() >= kLargeFile;
    setState(State::Reading);
    if (large) emit statusMessage(QStringLiteral("正在读入文件……"));
    run(
        large, [path] { return readTextFile(path); },
        [this, large, then = std::move(then)](ReadText text) {
            if (large) emit statusMessage(QStringLiteral("就绪"));
            then(std::move(text));
        });
}

void Document::load(const QString& path) {
    whenIdle([this, path] {
        read(path, [this, path](ReadText read) {
            if (!read.error.isEmpty()) {
                // Idle before the report, which waits for the user: a file handed over from
                // another start meanwhile must be opened, not turned away as if text went in.
                finish({});
                emit loadFailed(path, read.error);
                return;
            }
            m_filePath = path;
            m_format = read.format;
            showModifiedMark(false);
            m_loadingSuppressed = true;
            // As a load has always gone: the old text is cleared, the file's put in, and the
            // history restarts above the empty text, so that one undo empties the editor.
            replaceText(QString(), [this, text = std::move(read.text)] {
                replaceText(text, [this, large = text.size() >= qsizetype(kLongEdit)] {
                    showModifiedMark(false);
                    m_history.restart();
                    // The loaded text becomes the slot above the empty one, a copy of all of it.
                    record(
                        large, [] { return document::TextEdit{}; },
                        [this] {
                            m_loadingSuppressed = false;
                            finish({});
                        });
                });
            });
        });
    });
}

void Document::replaceWithFiles(const QStringList& paths) {
    whenIdle([this, paths] { replaceWithNextFile(paths); });
}

void Document::replaceWithNextFile(QStringList paths) {
    if (paths.isEmpty()) {
        finish({});
        return;
    }
    const QString path = paths.takeFirst();
    read(path, [this, path, paths](ReadText read) {
        if (!read.error.isEmpty()) {
            emit loadFailed(path, read.error);
            replaceWithNextFile(paths);
            return;
        }
        replaceText(read.text, [this, paths] { replaceWithNextFile(paths); });
    });
}

void Document::startNew() {
    whenIdle([this] {
        m_history.restart();
        replaceText(QString(), [this] {
            m_filePath.clear();
            m_format = {};
            showModifiedMark(false);
            finish({});
        });
    });
}

Document::SaveResult Document::save(const QString& path) {
    if (declineWhileBusy()) return SaveResult::Failed;  // half a text must never be saved
    const bool large = m_history.text().size() * 2 >= kLargeFile;
    setState(State::Saving);
    if (large) emit statusMessage(QStringLiteral("正在保存文件……"));
    // Known at once for a short text, which is written in place.
    auto result = std::make_shared<SaveResult>(SaveResult::Pending);
    // The plain text is made where the file is written, for a long text on the thread: copying
    // 100 MB here stalled the window for over 100 ms. The held text stays as it is meanwhile:
    // changes wait while the document is busy, and the window takes no input during work on
    // a thread.
    run(
        large,
        [this, path, format = m_format] {
            return writeTextFile(path, plainTextOf(m_history.text()), format);
        },
        [this, path, large, result](const QString& error) {
            if (large) emit statusMessage(QStringLiteral("就绪"));
            if (error.isEmpty()) {
                m_filePath = path;
                showModifiedMark(false);
            } else {
                emit saveFailed(path, error);
            }
            *result = error.isEmpty() ? SaveResult::Saved : SaveResult::Failed;
            finish([this, saved = error.isEmpty()] { emit saveFinished(saved); });
        });
    return *result;
}

void Document::undo() {
    if (busy() || m_lent) return;
    if (m_history.undoLength() >= kLongEdit)
        applyLongHistoryStep([this] { return *m_history.undo(); });  // a length means a step
    else if (auto step = m_history.undo())
        applyHistoryStep(std::move(*step));
}

void Document::redo() {
    if (busy() || m_lent) return;
    if (m_history.redoLength() >= kLongEdit)
        applyLongHistoryStep([this] { return m_history.redo(); });
    else
        applyHistoryStep(m_history.redo());
}

void Document::applyHistoryStep(document::UndoHistory::Step step) {
    setState(State::Filling);
    m_editor->replaceQuietly(static_cast<int>(step.edit.position),
                             static_cast<int>(step.edit.removed.size()),
                             fromU16(step.edit.inserted));
    record(
        false, [edit = std::move(step.edit)] { return edit; },
        [this, caret = step.caret] {
            setCaret(caret);
            finish({});
        });
}

void Document::applyLongHistoryStep(std::function<document::UndoHistory::Step()> makeStep) {
    // The step of a typeset run holds the whole text twice: it is made, applied to a copy of
    // the text and turned into the editor's text on a thread, and shared along, never copied.
    struct Target {
        QString text;
        std::shared_ptr<document::TextEdit> edit;
        long caret = 0;
    };
    setState(State::Filling);
    run(
        true,
        [this, makeStep = std::move(makeStep)] {
            document::UndoHistory::Step step = makeStep();
            std::u16string text = m_history.text();
            document::applyEdit(text, step.edit);
            return Target{fromU16(text), std::make_shared<document::TextEdit>(std::move(step.edit)),
                          step.caret};
        },
        [this](const Target& target) {
            m_editor->replaceTextInSteps(target.text,
                                         [this, edit = target.edit, caret = target.caret] {
                                             record(
                                                 true, [edit] { return std::move(*edit); },
                                                 [this, caret] {
                                                     setCaret(caret);
                                                     finish({});
                                                 });
                                         });
        });
}

void Document::setCaret(long caret) {
    QTextCursor cursor = m_editor->textCursor();
    const int length = m_editor->document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(std::clamp<long>(caret, 0, length)));
    m_editor->setTextCursor(cursor);
}

void Document::showModifiedMark(bool shown) {
    m_modifiedMark = shown && !m_filePath.isEmpty();
    emit modifiedMarkChanged(m_modifiedMark);
}

void Document::tellUndoAvailability() {
    emit undoAvailabilityChanged(m_history.canUndo(), m_history.canRedo());
}

}  // namespace lumetta::app
