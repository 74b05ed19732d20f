#pragma once
// Qt's own captions (the buttons of message boxes, the file dialogs, the editors' context
// menus) in Chinese like everything else in the program, whatever the locale: the program
// speaks no other language.

class QCoreApplication;

namespace lumetta::app {

// Installs Qt's Chinese translation into `application`; says so on standard error when it is
// not installed (Debian's qt6-translations-l10n), and Qt's captions stay English.
void installQtChinese(QCoreApplication& application);

}  // namespace lumetta::app
