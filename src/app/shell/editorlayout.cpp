#include "app/shell/editorlayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace lumetta::app {

EditorLayout::EditorLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), m_blockCount(document->blockCount()) {}

void EditorLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (!relayoutParagraph(from, charsRemoved + charsAdded))
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    m_blockCount = document()->blockCount();
}

bool EditorLayout::relayoutParagraph(int from, int charsChanged) {
    QTextDocument* doc = document();
    const QTextOption option = doc->defaultTextOption();
    // Lines that may break anywhere never grow wider than the editor: no paragraph's width
    // matters then. Without wrapping, or with words that may not break, the widest does.
    if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere &&
        option.wrapMode() != QTextOption::WrapAnywhere)
        return false;
    if (doc->blockCount() != m_blockCount) return false;
    QTextBlock block = doc->findBlock(from);
    if (!block.isValid() || !block.isVisible() ||
        block != doc->findBlock(std::max(0, from + charsChanged - 1)))
        return false;
    QTextLayout* layout = block.layout();
    // Never laid out, or not since the width changed (which clears every paragraph's lines):
    // the stock layout knows the width to lay it out for.
    if (layout->lineCount() == 0) return false;
    const qreal lineWidth = layout->lineAt(0).width();
    const int linesBefore = layout->lineCount();
    const qreal heightBefore = blockBoundingRect(block).height();

    // As the stock layout lays out a paragraph.
    const qreal margin = doc->documentMargin();
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0) height += std::ceil(line.leading());
    }
    layout->endLayout();
    block.setLineCount(layout->lineCount());

    if (layout->lineCount() != linesBefore) emit documentSizeChanged(documentSize());
    if (blockBoundingRect(block).height() == heightBefore)
        emit updateBlock(block);
    else
        emit update(QRectF(0., -margin, 1000000000., 1000000000.));  // what follows moved
    return true;
}

}  // namespace lumetta::app
