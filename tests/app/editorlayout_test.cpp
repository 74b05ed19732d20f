#include "app/shell/editorlayout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "app/shell/editor.h"

using namespace lumetta::app;

namespace {

// Every paragraph's lines as a layout gives them (where each starts, how long it is, where it
// stands and how wide its text is), the paragraph's line count and bounds, and the document's.
QStringList linesOf(QPlainTextEdit& editor) {
    QTextDocument* document = editor.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);  // lays out what is not yet
        lines << QStringLiteral("block %1: %2 lines, %3 high, %4 wide")
                     .arg(block.blockNumber())
                     .arg(block.lineCount())
                     .arg(bounds.height())
                     .arg(bounds.width());
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines << QStringLiteral("  %1+%2 at %3, %4 wide")
                         .arg(line.textStart())
                         .arg(line.textLength())
                         .arg(line.y())
                         .arg(line.naturalTextWidth());
        }
    }
    // The widest paragraph counts only for how far the view scrolls sideways: never, while
    // lines wrap, and that is what the editor's layout no longer keeps up to date then.
    lines << QStringLiteral("%1 lines, scrolls %2 sideways")
                 .arg(layout->documentSize().height())
                 .arg(editor.horizontalScrollBar()->maximum());
    return lines;
}

void prepare(QPlainTextEdit& editor, bool wrap, const QString& text) {
    editor.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 12));
    editor.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor.resize(300, 400);
    editor.setPlainText(text);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    linesOf(editor);  // every paragraph laid out before the change
}

void replace(QPlainTextEdit& editor, int position, int removed, const QString& inserted) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
}

}  // namespace

class EditorLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void laysOutAsTheStockLayout_data();
    void laysOutAsTheStockLayout();
};

void EditorLayoutTest::laysOutAsTheStockLayout_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    const bool wrap = true;
    // Paragraph 1 starts at 4 and wraps into a few lines; paragraph 2 starts at 126.
    QTest::newRow("typed inside a line") << wrap << 10 << 0 << QStringLiteral("字");
    QTest::newRow("typed into a new line") << wrap << 10 << 0 << QString(30, QChar(u'字'));
    QTest::newRow("deleted a line's worth") << wrap << 10 << 60 << QString();
    QTest::newRow("a Latin word that breaks anywhere")
        << wrap << 20 << 0 << QStringLiteral("Internationalisation") + QString(20, u'x');
    QTest::newRow("a line break typed") << wrap << 30 << 0 << QStringLiteral("\n");
    QTest::newRow("two paragraphs joined") << wrap << 125 << 1 << QString();
    QTest::newRow("without wrapping, a longer line")
        << !wrap << 10 << 0 << QString(50, QChar(u'字'));
    QTest::newRow("without wrapping, the longest line shortened")
        << !wrap << 10 << 100 << QString();
}

// A change laid out by the editor's layout gives the lines, heights and document size that
// Qt's own plain-text layout gives for the same change.
void EditorLayoutTest::laysOutAsTheStockLayout() {
    QFETCH(bool, wrap);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    const QString text = QStringLiteral("标题一\n") + QString(60, QChar(u'文')) +
                         QStringLiteral("Latin words, and more of them; ") +
                         QString(30, QChar(u'字')) + QStringLiteral("\n短\n末行");
    Editor editor;
    QVERIFY(qobject_cast<EditorLayout*>(editor.document()->documentLayout()));
    QPlainTextEdit stock;
    prepare(editor, wrap, text);
    prepare(stock, wrap, text);
    QCOMPARE(linesOf(editor), linesOf(stock));
    replace(editor, position, removed, inserted);
    replace(stock, position, removed, inserted);
    QCOMPARE(linesOf(editor), linesOf(stock));
}

QTEST_MAIN(EditorLayoutTest)
#include "editorlayout_test.moc"
