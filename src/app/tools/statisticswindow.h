#pragma once
// StatisticsWindow ("文字统计信息"): counts the editor's text on a worker thread and shows the
// six-line report, which "复制统计信息并关闭" copies. The counts are of the text as it was at
// opening; a new count needs a new window.

#include <QDialog>
#include <QFutureWatcher>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace lumetta::app {

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // `engineText` is the editor's whole text in the engine's form (GB18030, CR LF); the
    // worker owns it from here on.
    StatisticsWindow(QWidget* parent, std::string engineText);

private:
    void showReport(const QString& report);

    QStackedWidget* m_pages;
    QPlainTextEdit* m_report;
    QPushButton* m_copy;
    // A child of the window: closing the window drops the worker's result unseen, while the
    // worker itself finishes on the thread pool with nothing of the window in hand.
    QFutureWatcher<QString>* m_count;
};

}  // namespace lumetta::app
