#pragma once
// SIGTERM and SIGINT end the host the way a logout does, instead of
// killing it under an open window. The signals are never delivered
// asynchronously: blocked in every thread from the start (so none of the
// database engine's threads is interrupted in the middle of its work, and
// the engine's own handlers never see them), they are read from a signalfd
// by the UI thread, in whatever loop it runs (a modal one too).
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace host {

class TerminationSignals : public QObject {
public:
    // Blocks both signals in the calling thread and in every thread it
    // starts afterwards: call it first thing in main, before any thread.
    static void block();

    // onSignal runs on the UI thread once per signal received.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool received() const { return received_; }

private:
    void readSignal();

    int fd_ = -1;
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool received_ = false;
};

} // namespace host
