#pragma once
// Long work (reading, converting or writing a large text) on a thread of the pool, its result
// handed back on the UI thread through the event loop: the window keeps turning meanwhile,
// and no nested event loop runs code the caller does not expect.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>
#include <type_traits>
#include <utility>

namespace lumetta::app {

// Runs `work` and calls `then` with its result on `context`'s thread, unless `context` is gone
// by then. Returns the work's future, for an owner that must wait for it before it goes.
template <typename Work, typename Then>
QFuture<std::invoke_result_t<Work>> runInBackground(QObject* context, Work work, Then then) {
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, then = std::move(then)]() mutable {
                         watcher->deleteLater();
                         then(watcher->result());
                     });
    QFuture<Result> future = QtConcurrent::run(std::move(work));
    watcher->setFuture(future);
    return future;
}

}  // namespace lumetta::app
