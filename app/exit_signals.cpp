/*
 * Turns SIGTERM and SIGINT into a stored number that the run polls, while a detached thread does
 * the waiting. That thread and setSaver share the saver under one mutex, so replacing or clearing
 * it waits until a save in progress has returned.
 */
#include "app/exit_signals.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> gReceived{0};
std::mutex gSaverMutex;
std::function<void()> gSaver;

// A browser page gets no signals.
#ifndef __EMSCRIPTEN__
sigset_t exitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// A signal handler may do almost nothing; a thread that waits for the signal may do anything.
void waitForSignals() {
    const sigset_t set = exitSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        // The exchange returns the previous value: 0 for the first signal, so the saver runs; a
        // SIGINT after that exits with 128 + 2 = 130.
        if (gReceived.exchange(signal) != 0) std::_Exit(128 + signal);
        std::lock_guard lock(gSaverMutex);
        if (gSaver) gSaver();
    }
}
#endif

}  // namespace

void ExitSignals::watch() {
#ifndef __EMSCRIPTEN__
    const sigset_t set = exitSignals();
    // Threads started later inherit this mask, which leaves both signals pending for sigwait.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(waitForSignals).detach();
#endif
}

int ExitSignals::received() {
    return gReceived.load();
}

const char* ExitSignals::receivedName() {
    const int signal = gReceived.load();
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "";
}

void ExitSignals::setSaver(std::function<void()> save) {
    std::lock_guard lock(gSaverMutex);
    gSaver = std::move(save);
}
