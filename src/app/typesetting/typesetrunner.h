#pragma once
// TypesetRunner: the program's one engine, run on a worker thread of its own. It owns the
// engine state, the worker and the rule that the engine never works twice at once, whether an
// editor run or a batch run (through EngineLease) holds it. It knows nothing of the editor: a
// run takes a text and hands back the typeset text.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/typesetting/enginelease.h"
#include "app/typesetting/progressreporter.h"
#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"

class QThread;

namespace lumetta::app {

class TypesetRunner : public QObject, public EngineLease {
    Q_OBJECT
public:
    explicit TypesetRunner(QObject* parent = nullptr);
    // Waits for a working engine: its result would go to an owner that is gone.
    ~TypesetRunner() override;

    bool busy() const { return m_holder != Holder::Nobody; }
    // Why a run cannot start now, as the status bar says it; empty when it can.
    QString busyReason() const;

    // Typesets the text that `readText` gives (called on the worker, so that a long text is
    // not copied on this thread) with `options`, the quote pairing started afresh, and calls
    // `resultReady` with the typeset text on this object's thread. Until finishRun() the
    // runner stays busy: the caller still has to put the result in place. Call only when
    // !busy().
    void start(std::function<QString()> readText, const engine::TypesetOptions& options,
               std::function<void(const QString& typeset)> resultReady);
    void finishRun();

    // The rules that runs with applyReplacementRules use from now on; call only when !busy().
    void setReplacementRules(std::shared_ptr<const engine::ReplacementRules> rules);
    // What went wrong applying them in the runs since the last call (each problem once).
    std::vector<engine::RuleProblem> takeRuleProblems() {
        return std::exchange(m_ruleProblems, {});
    }

    // The engine's progress while it works; its signals arrive queued, in order.
    const ProgressReporter& progress() const { return m_progress; }

    engine::EngineState* acquireEngineForBatch() override;
    void releaseEngineFromBatch() override;

signals:
    // The engine is free again: a run has finished or the batch has handed it back.
    void idle();

private:
    enum class Holder { Nobody, EditorRun, BatchRun };
    void release();

    engine::EngineState m_engineState;                // the program's one engine state
    std::vector<engine::RuleProblem> m_ruleProblems;  // handed over by the worker
    ProgressReporter m_progress;
    QThread* m_worker = nullptr;
    Holder m_holder = Holder::Nobody;
};

}  // namespace lumetta::app
