#pragma once
// The document commands the window probes time: opening a file and saving the text, each from
// the event loop until the document is idle again, with the longest event-loop stall meanwhile.
// A step ends when the document says so, never when the editor merely stops filling: reading
// and recording run on threads while the editor is not filling, and a save asked for then is
// declined.

#include <QFile>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document/document.h"
#include "app/shell/mainwindow.h"
#include "stallprobe.h"
#include "webcopygenerator.h"

namespace lumetta::bench {

// Writes a generated web copy of `mebibytes` MiB to `path`; exits when it cannot.
inline void writeWebCopyFile(const QString& path, int mebibytes) {
    const std::string text = generateWebCopy(std::size_t(mebibytes) << 20);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Runs `start` from the event loop and waits until the document is idle again.
template <typename Start>
StepTimes timeDocumentStep(app::MainWindow& window, Start start) {
    bool started = false;
    return timeWithStalls(
        [&] {
            start();
            started = true;
        },
        [&] { return started && !window.document()->busy(); });
}

inline StepTimes openFile(app::MainWindow& window, const QString& path) {
    bool failed = false;
    const QMetaObject::Connection failure = QObject::connect(
        window.document(), &app::Document::loadFailed, [&failed] { failed = true; });
    const StepTimes times = timeDocumentStep(window, [&] { window.loadFile(path); });
    QObject::disconnect(failure);
    if (failed) {
        std::fprintf(stderr, "opening %s failed\n", qPrintable(path));
        std::exit(1);
    }
    return times;
}

// Saves the text to the document's file; a save that is declined or fails ends the probe.
inline StepTimes saveFile(app::MainWindow& window) {
    bool saved = false;
    const QMetaObject::Connection finished =
        QObject::connect(window.document(), &app::Document::saveFinished,
                         [&saved](bool succeeded) { saved = succeeded; });
    bool accepted = false;
    const StepTimes times = timeDocumentStep(window, [&] { accepted = window.saveDocument(); });
    QObject::disconnect(finished);
    if (!accepted || !saved) {
        std::fprintf(stderr, "the save was %s\n", accepted ? "not written" : "declined");
        std::exit(1);
    }
    return times;
}

}  // namespace lumetta::bench
