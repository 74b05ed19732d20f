/*
 * Four framed labels sit side by side at fixed widths, placed by hand in placeParts. Each full
 * text is kept in m_texts apart from its label, so every relayout elides again from the whole
 * text. Only the last part's width can change.
 */
#include "app/shell/statusbar.h"

namespace lumetta::app {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("状态条"));
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i] = new QLabel(this);
        m_parts[i]->setObjectName(QStringLiteral("状态条%1").arg(i));
        m_parts[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_parts[i]->setTextFormat(Qt::PlainText);
    }
    m_toolTips[0] = QStringLiteral("等待命令");
    setText(0, QStringLiteral("就绪"));
}

QString StatusBar::text(int part) const {
    return m_texts.at(static_cast<std::size_t>(part));
}

void StatusBar::setText(int part, const QString& text) {
    const auto index = static_cast<std::size_t>(part);
    // at() throws std::out_of_range for a part outside 0–3 instead of writing past the array.
    m_texts.at(index) = text;
    showText(index);
}

void StatusBar::showText(std::size_t part) {
    QLabel* label = m_parts[part];
    const QString& text = m_texts[part];
    const QString shown =
        label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? m_toolTips[part] : text);
}

void StatusBar::setLastPartWidth(int width) {
    // Only part 3 is resizable; the other widths stay as initialised in the header.
    m_widths[3] = width;
    placeParts();
}

void StatusBar::resizeEvent(QResizeEvent*) {
    placeParts();
}

void StatusBar::placeParts() {
    int left = 0;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i]->setGeometry(left, 0, m_widths[i], height());
        if (!m_texts[i].isEmpty()) showText(i);  // part 2 shows a picture, not a text
        left += m_widths[i];
    }
}

}  // namespace lumetta::app
