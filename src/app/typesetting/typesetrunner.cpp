/*
 * Holds one engine state and tracks who holds it in m_holder; busy() is simply a holder other than
 * Nobody. An editor run goes through start, then the worker's queued result, then the caller's
 * finishRun, which joins and deletes the thread and emits idle. A batch takes the state through
 * acquireEngineForBatch and returns it through releaseEngineFromBatch. Rule problems the engine
 * gathers in its state are moved into m_ruleProblems on this thread at each hand-back.
 */
#include "app/typesetting/typesetrunner.h"

#include <QThread>
#include <utility>

#include "app/shell/enginetext.h"
#include "core/engine/typeset.h"

namespace lumetta::app {

TypesetRunner::TypesetRunner(QObject* parent) : QObject(parent) {}

TypesetRunner::~TypesetRunner() {
    if (!m_worker) return;
    // Joins the worker before deleting it, because a QThread must not be destroyed while it is
    // still running.
    m_worker->wait();
    delete m_worker;
}

QString TypesetRunner::busyReason() const {
    switch (m_holder) {
        case Holder::EditorRun:
            return QStringLiteral("正在排版，请等本次排版完成后再试");
        case Holder::BatchRun:
            return QStringLiteral("正在批量排版，请等批量排版完成后再试");
        case Holder::Nobody:
            break;
    }
    return {};
}

void TypesetRunner::start(std::function<QString()> readText, const engine::TypesetOptions& options,
                          std::function<void(const QString&)> resultReady) {
    Q_ASSERT(!busy());
    m_holder = Holder::EditorRun;
    m_worker = QThread::create(
        [this, readText = std::move(readText), options, resultReady = std::move(resultReady)] {
            // Only the quote pairing is reset; the rest of the engine state carries over from
            // earlier runs.
            m_engineState.quotes.reset();
            const std::string result =
                engine::typesetText(toEngineText(readText()), options, m_engineState, m_progress);
            // The result and the problems are taken on the worker and posted to this object's
            // thread, so m_ruleProblems and resultReady are touched only there.
            QMetaObject::invokeMethod(
                this,
                [this, resultReady, typeset = fromEngineText(result),
                 problems = std::exchange(m_engineState.ruleProblems, {})] {
                    m_ruleProblems.insert(m_ruleProblems.end(), problems.begin(), problems.end());
                    resultReady(typeset);
                },
                Qt::QueuedConnection);
        });
    m_worker->start();
}

void TypesetRunner::finishRun() {
    if (m_worker) {
        m_worker->wait();  // its last step was handing over the result
        delete std::exchange(m_worker, nullptr);
    }
    // Runs even when there is no worker, so finishRun always leaves the runner free and emits
    // idle.
    release();
}

engine::EngineState* TypesetRunner::acquireEngineForBatch() {
    if (busy()) return nullptr;
    m_holder = Holder::BatchRun;
    return &m_engineState;
}

void TypesetRunner::releaseEngineFromBatch() {
    // The batch has handed the state back, so its problems are read here on this thread while no
    // run is using the state.
    const std::vector<engine::RuleProblem> problems = std::exchange(m_engineState.ruleProblems, {});
    m_ruleProblems.insert(m_ruleProblems.end(), problems.begin(), problems.end());
    release();
}

void TypesetRunner::setReplacementRules(std::shared_ptr<const engine::ReplacementRules> rules) {
    Q_ASSERT(!busy());
    m_engineState.replacementRules = std::move(rules);
}

void TypesetRunner::release() {
    m_holder = Holder::Nobody;
    emit idle();
}

}  // namespace lumetta::app
