#include "app/chapters/chapterlist.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "app/shell/enginetext.h"

namespace lumetta::app {

namespace {

// A heading has at most 40 characters once trimmed by the built-in rule; a line much longer
// than that is body text and is never converted to engine text for it.
constexpr int kLongestCandidateChars = 80;

// Bursts of changes end in one signal this long after the last of them.
constexpr int kChangedDelayMs = 100;

}  // namespace

ChapterList::ChapterList(QTextDocument* document, QObject* parent, int blocksPerStep)
    : QObject(parent), m_document(document), m_blocksPerStep(blocksPerStep) {
    m_scanTimer.setSingleShot(true);
    connect(&m_scanTimer, &QTimer::timeout, this, &ChapterList::scanStep);
    m_changedTimer.setSingleShot(true);
    m_changedTimer.setInterval(kChangedDelayMs);
    connect(&m_changedTimer, &QTimer::timeout, this, &ChapterList::changed);
    connect(m_document, &QTextDocument::contentsChange, this, &ChapterList::follow);
}

void ChapterList::setHeadingRule(std::string_view utf8Pattern) {
    // The options are applied whole, often with the same rule: reading the text again for
    // that would cost a long document its list for nothing.
    if (utf8Pattern == m_rulePattern) return;
    m_rulePattern = utf8Pattern;
    m_rule = engine::ChapterHeadingMatcher(utf8Pattern);
    if (!m_active) return;
    setActive(false);
    setActive(true);
}

bool ChapterList::isHeading(const QString& line) const {
    if (m_rule.usesBuiltInRule() && line.size() > kLongestCandidateChars) return false;
    return m_rule(toEngineText(line));
}

void ChapterList::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    m_headings.clear();
    m_blockCount = m_document->blockCount();
    m_scannedBlocks = 0;
    m_scanTimer.stop();
    if (active) scanStep();
    scheduleChanged();
}

void ChapterList::scanStep() {
    const int end = std::min(m_blockCount, m_scannedBlocks + m_blocksPerStep);
    if (end > m_scannedBlocks) reread(m_scannedBlocks, end - 1, end - 1);
    m_scannedBlocks = end;
    if (!complete()) m_scanTimer.start();
}

void ChapterList::follow(int position, int /*removedCount*/, int addedCount) {
    if (!m_active) return;
    const int blockCount = m_document->blockCount();
    const int first = std::max(m_document->findBlock(position).blockNumber(), 0);
    QTextBlock lastBlock = m_document->findBlock(position + addedCount);
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : blockCount - 1;
    const int lastBefore = last - (blockCount - m_blockCount);
    m_blockCount = blockCount;
    if (first >= m_scannedBlocks) {
        // Beyond what the first reading has reached: it will read these blocks as they are.
        if (!complete() && !m_scanTimer.isActive()) m_scanTimer.start();
        return;
    }
    if (lastBefore >= m_scannedBlocks) {
        // Reaching into what is not read yet: the reading goes on from the change.
        const auto from = std::lower_bound(
            m_headings.begin(), m_headings.end(), first,
            [](const Heading& heading, int block) { return heading.blockNumber < block; });
        const bool hadAny = from != m_headings.end();
        m_headings.erase(from, m_headings.end());
        m_scannedBlocks = first;
        if (!m_scanTimer.isActive()) m_scanTimer.start();
        if (hadAny) scheduleChanged();
        return;
    }
    m_scannedBlocks += last - lastBefore;
    reread(first, lastBefore, last);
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
        if (m_rule.usesBuiltInRule() && block.length() - 1 > kLongestCandidateChars) continue;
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
