#pragma once
#include <functional>

/// SIGTERM and SIGINT as a request to end the run cleanly. The first one runs the saver at once
/// on the thread that waits for signals and then asks the run to end; the run saves again,
/// prints its outcome and exits as at its own end. A second one ends the process at once.
class ExitSignals {
  public:
    /// Takes both signals from every thread of the process (call first in main, before any other
    /// thread starts) and starts the thread that waits for them. Desktop only.
    static void watch();
    /// The signal received (SIGTERM, SIGINT), 0 before any. Any thread.
    static int received();
    /// "SIGTERM" or "SIGINT" for received(); empty before any.
    static const char* receivedName();
    /// `save` runs on the first signal (empty: nothing); the caller clears it before what it
    /// saves goes away. Game thread.
    static void setSaver(std::function<void()> save);
};
