#pragma once
// Runs a long piece of work (reading, converting or writing a large file) on a thread of its
// own while the event loop keeps turning, and hands back its result as if it had run in
// place. The window is disabled meanwhile, so that nothing else starts in between.

#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <optional>
#include <utility>

namespace lumetta::app {

template <typename Work>
auto runWithoutFreezing(QWidget* window, bool large, Work work) -> decltype(work()) {
    // A small piece of work is done before the window could even show it was disabled.
    if (!large) return work();
    std::optional<decltype(work())> result;
    QEventLoop loop;
    QThread* thread = QThread::create([&result, &work] { result.emplace(work()); });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    const bool wasEnabled = window->isEnabled();
    window->setEnabled(false);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    window->setEnabled(wasEnabled);
    return std::move(*result);
}

}  // namespace lumetta::app
