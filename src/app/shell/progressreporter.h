#pragma once
// The engine's progress, told from the worker thread as signals. Connected to widgets of the
// UI thread they arrive queued, in order, so the engine never touches a widget itself.

#include <QObject>
#include <QString>

#include "engine/typesetprogress.h"

namespace lumetta::app {

class ProgressReporter : public QObject, public engine::TypesetProgress {
    Q_OBJECT
public:
    using QObject::QObject;

    void stage(std::string_view caption) override {
        emit stageChanged(
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }
    void hideDisplay() override { emit displayHidden(); }
    void advance() override { emit advanced(); }
    void restart() override { emit restarted(); }
    void batchBegin() override {}  // the editor's run is never a batch
    void batchEnd() override {}
    void releaseEditor() override { emit editorReleased(); }

signals:
    void stageChanged(const QString& caption);
    void displayHidden();
    void advanced();
    void restarted();
    void editorReleased();
};

}  // namespace lumetta::app
