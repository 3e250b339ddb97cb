/*
 * Turns SIGTERM and SIGINT into calls on the UI thread. block() masks both, so they stay pending
 * instead of being delivered. The constructor opens a signalfd for them, and a QSocketNotifier
 * hands each pending one to readSignal, which records it and runs the callback.
 */
#include "termination_signals.h"

#include <csignal>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace host {

namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void TerminationSignals::block()
{
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent)
    , onSignal_(std::move(onSignal))
{
    const sigset_t set = terminationSet();
    fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0)
        throw std::runtime_error("signalfd per i segnali di chiusura non riuscito");
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    // The signals stay blocked: the process is ending, and one that arrives
    // now must not kill it halfway through its clean-up.
    notifier_.reset();
    ::close(fd_);
}

void TerminationSignals::readSignal()
{
    signalfd_siginfo info;
    // A failed or short read is ignored, for example when nothing is pending on the non-blocking
    // descriptor.
    if (::read(fd_, &info, sizeof info) != ssize_t(sizeof info))
        return;
    received_ = true;
    onSignal_();
}

} // namespace host
