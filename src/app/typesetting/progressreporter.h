#pragma once
// The engine's progress, told from the worker thread as signals. Connected to widgets of the
// UI thread they arrive queued, in order, so the engine never touches a widget itself.

#include <QObject>
#include <QString>

#include "core/engine/typesetprogress.h"

namespace lumetta::app {

class ProgressReporter : public QObject, public engine::TypesetProgress {
    Q_OBJECT
public:
    using QObject::QObject;

    void stage(std::string_view caption) override {
        // Captions keep the engine's CR LF; a label breaks lines at LF alone.
        emit stageChanged(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    void hideDisplay() override { emit displayHidden(); }
    void advance() override { emit advanced(); }
    void restart() override { emit restarted(); }
    void batchBegin() override {}  // the editor's run is never a batch
    void batchEnd() override {}
    // The run itself enables the editor once the result is in it: the result arrives in
    // steps, and typing in between would be lost.
    void releaseEditor() override {}

signals:
    void stageChanged(const QString& caption);
    void displayHidden();
    void advanced();
    void restarted();
};

}  // namespace lumetta::app
