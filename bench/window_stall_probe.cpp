// Typesets a generated web-copy text of N MiB in the real main window and reports how long the
// event loop stalled at worst while the run went on (a 10 ms timer measures the gaps between
// its ticks), how often the progress bar moved, and the time the window reports; then undoes
// the run and reports the same for the undo. Speed is reported, never asserted.
//
//   window_stall_probe [MIB]          (default 20; needs a display or QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "app/shell/statusbar.h"
#include "stallprobe.h"
#include "webcopygenerator.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 20;
    QTemporaryDir configFolder;
    qputenv("LUMETTA_CONFIG", configFolder.filePath(QStringLiteral("config.ini")).toLocal8Bit());

    lumetta::app::MainWindow window;
    window.startUp({});
    const std::string text = lumetta::bench::generateWebCopy(std::size_t(mebibytes) << 20);

    QElapsedTimer clock;
    clock.start();
    QEventLoop filled;
    window.setEditorText(lumetta::app::fromEngineText(text), [&filled] { filled.quit(); });
    if (window.editor()->filling()) filled.exec();
    const qint64 loadMs = clock.elapsed();

    // Let the window lay out and paint the new text first: that belongs to loading it.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    lumetta::bench::StallProbe probe;
    QSet<int> progressSeen;
    QObject::connect(window.progressBar(), &QProgressBar::valueChanged,
                     [&progressSeen](int value) { progressSeen.insert(value); });
    QObject::connect(&window, &lumetta::app::MainWindow::typesetRunFinished, &application,
                     &QApplication::quit);
    clock.restart();
    probe.start();
    QTimer::singleShot(0, &window, [&window] { window.startTypesetRun(); });
    application.exec();
    const qint64 longestStall = probe.stop();
    std::printf("the longest stall ended %lld ms after the start\n",
                (long long)probe.longestEndedAt());
    std::printf("%d MiB: editor filled in %lld ms (outside the run)\n", mebibytes,
                static_cast<long long>(loadMs));
    std::printf(
        "run: %lld ms wall, window says \"%s\"; longest event-loop stall %lld ms; "
        "progress bar showed %lld distinct values\n",
        static_cast<long long>(clock.elapsed()), window.statusPanel()->text(1).toUtf8().constData(),
        static_cast<long long>(longestStall), static_cast<long long>(progressSeen.size()));

    bool undoStarted = false;
    const auto [undoMs, undoStall] = lumetta::bench::timeWithStalls(
        [&] {
            window.undo();
            undoStarted = true;
        },
        [&] { return undoStarted && !window.editor()->filling(); });
    std::printf("undo of the run: %lld ms wall; longest event-loop stall %lld ms\n",
                static_cast<long long>(undoMs), static_cast<long long>(undoStall));
    return 0;
}
