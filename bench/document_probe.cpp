// The desktop program with large documents, measured in the real main window:
//   - a generated text of N MiB (default 20) opened from a file and saved again: the time and
//     the longest event-loop stall of each;
//   - 1,000 characters typed one by one into a 10 MiB document: the time per keystroke (mean
//     and worst), the memory it adds (resident set), and undoing and redoing all of them.
// Speed is reported, never asserted.
//
//   document_probe [MIB]          (needs a display or QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "stallprobe.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 20;
    QTemporaryDir folder;
    qputenv("LUMETTA_CONFIG", folder.filePath(QStringLiteral("config.ini")).toLocal8Bit());
    lumetta::app::MainWindow window;
    window.startUp({});
    window.resize(900, 700);
    lumetta::app::Editor* editor = window.editor();

    const QString file = folder.filePath(QStringLiteral("big.txt"));
    {
        const std::string text = lumetta::bench::generateWebCopy(std::size_t(mebibytes) << 20);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    bool opened = false;
    auto [openMs, openStall] = lumetta::bench::timeWithStalls(
        [&] {
            window.loadFile(file);
            opened = true;
        },
        [&] { return opened && !editor->filling(); });
    std::printf("open %d MiB: %lld ms, longest stall %lld ms\n", mebibytes, (long long)openMs,
                (long long)openStall);
    bool saved = false;
    auto [saveMs, saveStall] = lumetta::bench::timeWithStalls(
        [&] { saved = window.saveDocument(); }, [&] { return saved; });
    std::printf("save %d MiB: %lld ms, longest stall %lld ms\n", mebibytes, (long long)saveMs,
                (long long)saveStall);

    // Typing into a 10 MiB document.
    const QString tenMiB =
        lumetta::app::fromEngineText(lumetta::bench::generateWebCopy(std::size_t(10) << 20));
    QEventLoop filled;
    window.setEditorText(tenMiB, [&filled] { filled.quit(); });
    if (editor->filling()) filled.exec();
    QTextCursor middle = editor->textCursor();
    middle.setPosition(static_cast<int>(tenMiB.size() / 2));
    editor->setTextCursor(middle);
    QApplication::processEvents();
    const long before = residentKiB();
    QElapsedTimer clock;
    qint64 worst = 0;
    qint64 total = 0;
    for (int i = 0; i < 1000; ++i) {
        clock.start();
        typeKey(editor, QChar(u'字'));
        const qint64 ns = clock.nsecsElapsed();
        worst = std::max(worst, ns);
        total += ns;
    }
    const long after = residentKiB();
    std::printf("(%lld characters now, history at slot %d)\n",
                static_cast<long long>(editor->document()->characterCount()),
                window.document()->undoHistory().position());
    std::printf(
        "typing 1000 characters into 10 MiB: mean %.2f ms, worst %.2f ms a keystroke; "
        "resident memory +%ld MiB\n",
        total / 1000 / 1e6, worst / 1e6, (after - before) / 1024);
    clock.start();
    for (int i = 0; i < 1000; ++i) window.undo();
    const qint64 undoMs = clock.elapsed();
    clock.start();
    for (int i = 0; i < 1000; ++i) window.redo();
    std::printf("undo all 1000: %lld ms; redo all 1000: %lld ms\n", (long long)undoMs,
                (long long)clock.elapsed());
    return 0;
}
