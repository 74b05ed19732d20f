// The real main window with a generated web-copy text of N MiB: opens it from a file,
// typesets it, undoes the run and saves the text, and reports for each step the time it took
// and how long the event loop stalled at worst meanwhile (a 10 ms timer measures the gaps
// between its ticks); for the run also how often the progress bar moved and the time the
// window reports. Speed is reported, never asserted.
//
//   window_stall_probe [MIB]          (default 20; needs a display or QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/document/document.h"
#include "app/shell/mainwindow.h"
#include "app/shell/statusbar.h"
#include "documentsteps.h"
#include "stallprobe.h"

namespace {

void report(const char* step, const lumetta::bench::StepTimes& times) {
    std::printf("%-8s %7lld ms wall; longest event-loop stall %4lld ms, ended %lld ms in\n", step,
                static_cast<long long>(times.wallMs), static_cast<long long>(times.longestStallMs),
                static_cast<long long>(times.longestStallEndedMs));
}

// Lets the window lay out and paint what a step left: that belongs to no step.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace lumetta;
    QApplication application(argc, argv);
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 20;
    QTemporaryDir folder;
    qputenv("LUMETTA_CONFIG", folder.filePath(QStringLiteral("config.ini")).toLocal8Bit());

    app::MainWindow window;
    window.startUp({});
    const QString file = folder.filePath(QStringLiteral("web.txt"));
    bench::writeWebCopyFile(file, mebibytes);
    std::printf("%d MiB of web copy\n", mebibytes);
    const bench::StepTimes open = bench::openFile(window, file);
    settle();

    QSet<int> progressSeen;
    QObject::connect(window.progressBar(), &QProgressBar::valueChanged,
                     [&progressSeen](int value) { progressSeen.insert(value); });
    bool runFinished = false;
    QObject::connect(&window, &app::MainWindow::typesetRunFinished,
                     [&runFinished] { runFinished = true; });
    const bench::StepTimes run = bench::timeWithStalls(
        [&window] {
            if (!window.startTypesetRun()) {
                std::fprintf(stderr, "the run was declined\n");
                std::exit(1);
            }
        },
        [&runFinished] { return runFinished; });
    const QString windowSays = window.statusPanel()->text(1);
    settle();

    const bench::StepTimes undo = bench::timeDocumentStep(window, [&window] { window.undo(); });
    settle();
    const bench::StepTimes save = bench::saveFile(window);

    report("open", open);
    report("typeset", run);
    std::printf("         window says \"%s\"; progress bar showed %lld distinct values\n",
                windowSays.toUtf8().constData(), static_cast<long long>(progressSeen.size()));
    report("undo", undo);
    report("save", save);
    std::printf("longest stall of all: %lld ms\n",
                static_cast<long long>(std::max({open.longestStallMs, run.longestStallMs,
                                                 undo.longestStallMs, save.longestStallMs})));
    return 0;
}
