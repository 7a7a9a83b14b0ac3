/*
 * Measures the process's age from the kernel's own start record, and when that cannot be read or
 * parsed, from a steady clock reading taken during static initialisation.
 */
#include "app/start_clock.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace {

const auto kFirstInitialiser = std::chrono::steady_clock::now();

#if defined(__linux__)
// The kernel keeps a process's start as clock ticks since boot (field 22 of /proc/self/stat,
// after the command name in brackets, which may itself hold spaces).
std::optional<double> secondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Skips the bracket and the space after it, so the stream begins at field 3; the loop then
    // discards fields 3 to 21, leaving field 22 next.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return std::nullopt;
    timespec now{};
    // This clock includes time spent suspended, as the start ticks do. At 1000.50 s since boot,
    // 100000 ticks at 100 a second give an age of 0.50 s.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / ticks;
}
#else
std::optional<double> secondsSinceProcessStart() {
    return std::nullopt;
}
#endif

}  // namespace

double StartClock::secondsSinceStart() {
    if (auto s = secondsSinceProcessStart()) return *s;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kFirstInitialiser).count();
}
