#pragma once
// Controls stand at the pixel positions their windows were designed with; a caption that
// needs more room in the CJK font makes its control grow rather than be cut off.

#include <QWidget>
#include <algorithm>

namespace lumetta::app {

// At its place, as large as the design says or as its caption needs, whichever is more.
inline void place(QWidget* widget, int left, int top, int width, int height) {
    const QSize hint = widget->sizeHint();
    widget->setGeometry(left, top, std::max(width, hint.width()), std::max(height, hint.height()));
}

}  // namespace lumetta::app
