#pragma once
// The picture across the top of the about window, drawn by the program itself.

#include <QPixmap>
#include <QSize>

namespace lumetta::app {

QPixmap aboutBanner(QSize size);

}  // namespace lumetta::app
