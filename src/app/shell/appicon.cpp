#include "app/shell/appicon.h"

#include <QPainter>
#include <QPixmap>

namespace lumetta::app {

namespace {

QPixmap drawnIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b, 0x6c, 0xb0));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    painter.setBrush(Qt::white);
    // A first line indented, two full lines and a short last one: a typeset paragraph.
    const QRectF lines[] = {{20, 14, 32, 5}, {12, 24, 40, 5}, {12, 34, 40, 5}, {20, 44, 22, 5}};
    for (const QRectF& line : lines) painter.drawRoundedRect(line, 2, 2);
    return pixmap;
}

}  // namespace

QIcon appIcon() {
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 48, 64}) drawn.addPixmap(drawnIcon(size));
    return QIcon::fromTheme(QStringLiteral("lumetta"), drawn);
}

}  // namespace lumetta::app
