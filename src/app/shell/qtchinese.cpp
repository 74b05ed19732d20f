/*
 * Loads Qt's zh_CN base translation from Qt's translations folder and installs it, parented to the
 * application. On failure it warns, deletes the translator and leaves Qt's captions in English.
 */
#include "app/shell/qtchinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumetta::app {

void installQtChinese(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qWarning(
            "lumetta: Qt's Chinese translation is not in %s; its buttons and dialogs stay "
            "in English",
            qUtf8Printable(folder));
        delete translator;
        return;
    }
    application.installTranslator(translator);
}

}  // namespace lumetta::app
