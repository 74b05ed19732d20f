#include "app/chapters/chapterlist.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "app/shell/enginetext.h"
#include "core/engine/chapterheadings.h"

namespace lumetta::app {

namespace {

// A heading has at most 40 characters once trimmed; a line much longer than that is body text
// and is never converted to engine text for the rule.
constexpr int kLongestCandidateChars = 80;

// Bursts of changes end in one signal this long after the last of them.
constexpr int kChangedDelayMs = 100;

}  // namespace

ChapterList::ChapterList(QTextDocument* document, QObject* parent)
    : QObject(parent), m_document(document) {
    m_changedTimer.setSingleShot(true);
    m_changedTimer.setInterval(kChangedDelayMs);
    connect(&m_changedTimer, &QTimer::timeout, this, &ChapterList::changed);
    connect(m_document, &QTextDocument::contentsChange, this, &ChapterList::follow);
}

bool ChapterList::isHeading(const QString& line) {
    if (line.size() > kLongestCandidateChars) return false;
    return engine::isChapterHeading(toEngineText(line));
}

void ChapterList::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    m_headings.clear();
    m_blockCount = m_document->blockCount();
    if (active) reread(0, m_blockCount - 1, m_blockCount - 1);
    scheduleChanged();
}

void ChapterList::follow(int position, int /*removedCount*/, int addedCount) {
    if (!m_active) return;
    const int blockCount = m_document->blockCount();
    const int first = m_document->findBlock(position).blockNumber();
    QTextBlock lastBlock = m_document->findBlock(position + addedCount);
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : blockCount - 1;
    const int lastBefore = last - (blockCount - m_blockCount);
    m_blockCount = blockCount;
    reread(std::max(first, 0), lastBefore, last);
}

void ChapterList::reread(int first, int lastBefore, int last) {
    const auto byBlock = [](const Heading& heading, int block) {
        return heading.blockNumber < block;
    };
    auto from = std::lower_bound(m_headings.begin(), m_headings.end(), first, byBlock);
    auto to = std::lower_bound(from, m_headings.end(), lastBefore + 1, byBlock);
    const bool hadAny = from != to;
    const int shift = last - lastBefore;
    for (auto later = to; later != m_headings.end(); ++later) later->blockNumber += shift;

    std::vector<Heading> found;
    for (QTextBlock block = m_document->findBlockByNumber(first);
         block.isValid() && block.blockNumber() <= last; block = block.next()) {
        // length() counts the block's line break: the cheap test before the text is copied.
        if (block.length() - 1 > kLongestCandidateChars) continue;
        const QString text = block.text();
        if (isHeading(text)) found.push_back({block.blockNumber(), text});
    }
    if (!hadAny && found.empty()) return;
    from = m_headings.erase(from, to);
    m_headings.insert(from, found.begin(), found.end());
    scheduleChanged();
}

void ChapterList::scheduleChanged() {
    m_changedTimer.start();
}

}  // namespace lumetta::app
