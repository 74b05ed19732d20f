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
    m_parts[0]->setText(QStringLiteral("就绪"));
    m_parts[0]->setToolTip(QStringLiteral("等待命令"));
}

QString StatusBar::text(int part) const {
    return m_parts.at(part)->text();
}

void StatusBar::setText(int part, const QString& text) {
    m_parts.at(part)->setText(text);
}

void StatusBar::setLastPartWidth(int width) {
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
        left += m_widths[i];
    }
}

}  // namespace lumetta::app
