#pragma once
// RulesDraft: rules.txt as the rules editor holds it, without widgets. It reads the file, tells
// what the rules being written do to a text and what is wrong with them, knows whether there
// are edits the file does not have yet, and saves by replacing the file whole, so that a run
// that reads it meanwhile sees the old rules or the new ones, never half of them.

#include <QString>
#include <QStringList>

namespace lumetta::app {

class RulesDraft {
public:
    explicit RulesDraft(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Reads the file as the draft. A missing file gives a draft of a few comment lines on the
    // format, which is written only when saved. False, with `error` told, when the file exists
    // but cannot be read or is no UTF-8 text (editing it would spoil it).
    bool load(QString& error);

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // Whether the draft holds edits that have not been saved.
    bool modified() const { return m_text != m_saved; }

    struct Preview {
        QString text;          // the given text after the draft's rules alone
        QStringList problems;  // "第N行：…", in line order
    };
    // What the draft's rules do to `editorText` (the editor's text, lines ending in LF).
    Preview preview(const QString& editorText) const;

    // Writes the draft as the file's new content (UTF-8). False, with `error` told, when the
    // file could not be replaced; the old file is then as it was.
    bool save(QString& error);

private:
    QString m_path;
    QString m_text;
    QString m_saved;
};

}  // namespace lumetta::app
