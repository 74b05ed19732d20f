// The desktop program with large documents, measured in the real main window:
//   - a generated text of N MiB (default 20) opened from a file and saved again: the time and
//     the longest event-loop stall of each;
//   - 1,000 characters typed one by one into a 10 MiB document: the time per keystroke (mean,
//     99th percentile and worst), the memory it adds (resident set), and undoing and redoing
//     all of them.
// A keystroke's time runs from the key press to the end of the work it left for the event
// loop (the text's layout, the repaint, the window's own handlers). Speed is reported, never
// asserted.
//
//   document_probe [MIB]          (needs a display or QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "documentsteps.h"
#include "webcopygenerator.h"

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void typeKey(QWidget* target, QChar character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &release);
}

// The value below which `share` of the sorted `values` lie (nearest rank).
qint64 percentile(const std::vector<qint64>& sorted, double share) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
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
    window.resize(900, 700);
    app::Editor* editor = window.editor();

    const QString file = folder.filePath(QStringLiteral("big.txt"));
    bench::writeWebCopyFile(file, mebibytes);
    const bench::StepTimes open = bench::openFile(window, file);
    std::printf("open %d MiB: %lld ms, longest stall %lld ms\n", mebibytes, (long long)open.wallMs,
                (long long)open.longestStallMs);
    const bench::StepTimes save = bench::saveFile(window);
    std::printf("save %d MiB: %lld ms, longest stall %lld ms\n", mebibytes, (long long)save.wallMs,
                (long long)save.longestStallMs);

    // Typing into a 10 MiB document.
    const QString tenMiB = app::fromEngineText(bench::generateWebCopy(std::size_t(10) << 20));
    bench::timeDocumentStep(window, [&] { window.setEditorText(tenMiB); });
    QTextCursor middle = editor->textCursor();
    middle.setPosition(static_cast<int>(tenMiB.size() / 2));
    editor->setTextCursor(middle);
    QApplication::processEvents();
    const long before = residentKiB();
    QElapsedTimer clock;
    std::vector<qint64> keystrokeNs;
    for (int i = 0; i < 1000; ++i) {
        clock.start();
        typeKey(editor, QChar(u'字'));
        QApplication::processEvents();
        keystrokeNs.push_back(clock.nsecsElapsed());
    }
    const long after = residentKiB();
    std::printf("(%lld characters now, history at slot %d)\n",
                static_cast<long long>(editor->document()->characterCount()),
                window.document()->undoHistory().position());
    qint64 total = 0;
    for (const qint64 ns : keystrokeNs) total += ns;
    std::sort(keystrokeNs.begin(), keystrokeNs.end());
    std::printf(
        "typing 1000 characters into 10 MiB: mean %.2f ms, 99th percentile %.2f ms, worst "
        "%.2f ms a keystroke; resident memory +%ld MiB\n",
        total / 1000 / 1e6, percentile(keystrokeNs, 0.99) / 1e6, keystrokeNs.back() / 1e6,
        (after - before) / 1024);
    clock.start();
    for (int i = 0; i < 1000; ++i) window.undo();
    const qint64 undoMs = clock.elapsed();
    clock.start();
    for (int i = 0; i < 1000; ++i) window.redo();
    std::printf("undo all 1000: %lld ms; redo all 1000: %lld ms\n", (long long)undoMs,
                (long long)clock.elapsed());
    return 0;
}
