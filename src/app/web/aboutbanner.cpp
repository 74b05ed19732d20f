/*
 * Paints the about banner into a pixmap of the given size: a diagonal blue gradient, a faint
 * sketch of typeset lines on the right and a title and subtitle on the left. Every position scales
 * with the size.
 */
#include "app/web/aboutbanner.h"

#include <QLinearGradient>
#include <QPainter>

namespace lumetta::app {

QPixmap aboutBanner(QSize size) {
    // The gradient below fills the whole rectangle, so none of the pixmap's unset contents shows.
    QPixmap banner(size);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x3a, 0x8f, 0xc8));
    painter.fillRect(banner.rect(), sky);

    // A page of typeset lines on the right: indented first lines, even paragraphs.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // Nine line heights: the seven rows start 1.2 heights down, so the last row ends at 7.65 of
    // the 9.
    const qreal lineHeight = size.height() / 9.0;
    const qreal pageLeft = size.width() * 0.62;
    const qreal pageWidth = size.width() * 0.32;
    for (int row = 0; row < 7; ++row) {
        const bool firstOfParagraph = row == 0 || row == 4;
        const bool lastOfParagraph = row == 3 || row == 6;
        // Example at width 420: pageWidth is 134.4, a first line is indented 16.1 and is 118.3
        // wide, and a last line is 73.9 wide.
        const qreal indent = firstOfParagraph ? pageWidth * 0.12 : 0;
        const qreal width = (lastOfParagraph ? pageWidth * 0.55 : pageWidth) - indent;
        painter.drawRoundedRect(
            QRectF(pageLeft + indent, lineHeight * (row + 1.2), width, lineHeight * 0.45), 2, 2);
    }

    painter.setPen(Qt::white);
    QFont title = painter.font();
    // At the 84-pixel height the about window asks for, the title is 33 pixels and the subtitle
    // 14; qMax keeps very small banners legible.
    title.setPixelSize(qMax(12, size.height() * 2 / 5));
    title.setBold(true);
    painter.setFont(title);
    // The text starts 0.3 heights in from the left and its area stops where the page sketch
    // begins.
    const QRectF textArea(size.height() * 0.3, 0, pageLeft - size.height() * 0.3, size.height());
    // The title is centred in the area above the bottom 0.3 heights, and the subtitle starts 0.45
    // heights down below it.
    painter.drawText(textArea.adjusted(0, 0, 0, -size.height() * 0.3),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumetta"));
    QFont subtitle = painter.font();
    subtitle.setPixelSize(qMax(9, size.height() / 6));
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.drawText(textArea.adjusted(0, size.height() * 0.45, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("中文排版 · 清爽阅读"));
    return banner;
}

}  // namespace lumetta::app
