#pragma once
// The program's application id: the desktop entry's name, the Wayland app id, and what the
// desktop portal ties the program's shortcuts to.

#include <QString>

namespace lumetta::app {

inline const QString kApplicationId = QStringLiteral("org.example.lumetta.Lumetta");

}  // namespace lumetta::app
