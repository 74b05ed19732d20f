#pragma once
// ChapterList: the chapter headings of the editor's text with their block numbers, kept up to
// date from each change of the document. A keystroke re-reads only the blocks it touched and
// shifts the block numbers after them, so typing stays as fast in a 10 MB text as in a short
// one. The first reading of a long text goes a few thousand blocks per turn of the event loop,
// so that switching the list on for a 100 MB text never freezes the window.

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/chapterheadings.h"

class QTextDocument;

namespace lumetta::app {

class ChapterList : public QObject {
    Q_OBJECT
public:
    // About 15 ms of reading on the machines measured.
    static constexpr int kBlocksPerStep = 10000;

    struct Heading {
        int blockNumber = 0;
        QString text;  // the line as it stands in the editor
    };

    // `blocksPerStep`: how many blocks the first reading takes per turn of the event loop.
    explicit ChapterList(QTextDocument* document, QObject* parent = nullptr,
                         int blocksPerStep = kBlocksPerStep);

    // Following the text costs a little on every change: only while someone looks. Switching
    // on reads the whole text; switching off forgets the list.
    void setActive(bool active);
    bool active() const { return m_active; }
    // Whether the first reading has reached the end: until then the list holds the headings
    // of the text's beginning only.
    bool complete() const { return m_scannedBlocks >= m_blockCount; }

    // In text order.
    const std::vector<Heading>& headings() const { return m_headings; }

    // The rule that tells headings, as typesetting uses it: the user's expression (UTF-8), or
    // the built-in rule where it is empty or does not compile. Re-reads a list being shown.
    void setHeadingRule(std::string_view utf8Pattern);
    // Whether `line` (one editor line, no line break) is a chapter heading by that rule.
    bool isHeading(const QString& line) const;

signals:
    // The list changed; emitted once for a burst of changes (while typing or filling the text
    // in steps), so that the panel does not rebuild itself at every step.
    void changed();

private:
    void follow(int position, int removedCount, int addedCount);
    void scanStep();
    // Replaces the headings of the blocks first..last (old numbers first..lastBefore) by what
    // those blocks hold now; the later headings move by last - lastBefore blocks.
    void reread(int first, int lastBefore, int last);
    void scheduleChanged();

    QTextDocument* m_document;
    std::string m_rulePattern;  // what m_rule was made of
    engine::ChapterHeadingMatcher m_rule;
    std::vector<Heading> m_headings;
    int m_blocksPerStep;
    int m_blockCount = 0;
    int m_scannedBlocks = 0;  // the blocks before it are read
    bool m_active = false;
    QTimer m_scanTimer;
    QTimer m_changedTimer;
};

}  // namespace lumetta::app
