// Runs the real batch window over the given files and reports the wall time from the start
// button to the completion message, the longest event-loop stall while the run went on (a
// 10 ms timer measures the gaps between its ticks) and how often the bars moved. Speed is
// reported, never asserted. bench/batch_bench.sh makes the inputs and calls it.
//
//   batch_window_probe OUTPUT_FOLDER FILE...
//
// Uses the config.ini that LUMETTA_CONFIG names, or a fresh one in a temporary folder (never
// the user's own). Needs a display or QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/batch/batchwindow.h"
#include "app/shell/mainwindow.h"
#include "app/typesetting/typesetrunner.h"
#include "stallprobe.h"

namespace {

// Runs the batch window once over `inputs` into `outputFolder` and prints what it saw.
void probeRun(lumetta::app::MainWindow& mainWindow, const char* label, const QStringList& inputs,
              const QString& outputFolder) {
    using lumetta::app::BatchWindow;
    auto* window = new BatchWindow(mainWindow, mainWindow.typesetRunner());
    window->show();
    window->addFilesToList(inputs);
    window->findChild<QLineEdit*>(QStringLiteral("目录编辑框1"))->setText(outputFolder);

    int barMoves = 0;
    for (QProgressBar* bar : window->findChildren<QProgressBar*>())
        QObject::connect(bar, &QProgressBar::valueChanged, [&barMoves] { ++barMoves; });
    // The completion message is answered as soon as it shows; the run's time ends there.
    qint64 wallMs = -1;
    QElapsedTimer clock;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (wallMs < 0) wallMs = clock.elapsed();
            std::printf("%s: message \"%s\"\n", label,
                        qPrintable(box->text().replace(QLatin1Char('\n'), QLatin1Char(' '))));
            box->accept();
        }
    });
    answer.start(5);

    QEventLoop finished;
    QObject::connect(window, &BatchWindow::batchFinished, &finished, &QEventLoop::quit);
    lumetta::bench::StallProbe probe;
    clock.start();
    probe.start();
    QTimer::singleShot(0, window, [window] {
        window->findChild<QPushButton*>(QStringLiteral("开始批量排版(&B)"))->click();
    });
    finished.exec();
    const qint64 longestStall = probe.stop();
    std::printf(
        "%s: %lld ms from start to the completion message; longest event-loop stall "
        "%lld ms (ended %lld ms after the start); the bars moved %d times\n",
        label, static_cast<long long>(wallMs), static_cast<long long>(longestStall),
        static_cast<long long>(probe.longestEndedAt()), barMoves);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: batch_window_probe OUTPUT_FOLDER FILE...\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("LUMETTA_CONFIG"))
        qputenv("LUMETTA_CONFIG", scratch.filePath(QStringLiteral("config.ini")).toLocal8Bit());
    QStringList inputs;
    qint64 byteCount = 0;
    for (int i = 2; i < argc; ++i) {
        inputs << QString::fromLocal8Bit(argv[i]);
        byteCount += QFileInfo(inputs.back()).size();
    }

    lumetta::app::MainWindow mainWindow;
    mainWindow.startUp({});
    const QString label = QStringLiteral("%1 file(s), %2 MB")
                              .arg(inputs.size())
                              .arg(static_cast<double>(byteCount) / 1e6, 0, 'f', 1);
    probeRun(mainWindow, qPrintable(label), inputs, QString::fromLocal8Bit(argv[1]));
    return 0;
}
