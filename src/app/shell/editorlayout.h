#pragma once
// EditorLayout: the editor's document layout. A change inside one paragraph while lines wrap
// at the editor's width is laid out here, as the stock plain-text layout lays out a paragraph;
// everything else goes to the stock layout. The stock layout also keeps the width of the
// widest paragraph, for a horizontal scroll bar that wrapped lines never need: whenever the
// paragraph being typed in was the widest and got narrower, it measured every paragraph of
// the text again, about 10 ms a keystroke in a text of 10 MiB, 40 ms and 48 MiB the first time.

#include <QPlainTextDocumentLayout>

namespace lumetta::app {

class EditorLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit EditorLayout(QTextDocument* document);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lays out again the one paragraph the change lies in, when that is all the change needs;
    // false when the stock layout has to do it.
    bool relayoutParagraph(int from, int charsChanged);

    int m_blockCount;  // as of the last change
};

}  // namespace lumetta::app
