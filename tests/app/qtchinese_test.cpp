/*
 * Checks that installQtChinese makes Qt's own texts, standard message box buttons and file dialog
 * captions, come out in Chinese.
 */
#include "app/shell/qtchinese.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace lumetta::app;

class QtChineseTest : public QObject {
    Q_OBJECT
private slots:
    // The buttons of a question, the file dialog's captions: Qt's own texts, in Chinese.
    void qtCaptionsAreChinese() {
        // Installed on the running application before the box is built, so its buttons get
        // translated texts.
        installQtChinese(*QCoreApplication::instance());
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("查找范围："));
    }
};

QTEST_MAIN(QtChineseTest)
#include "qtchinese_test.moc"
