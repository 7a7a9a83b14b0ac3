/*
 * Keeps a first-in, first-out queue of jobs and runs them on the calling thread, either within a
 * time budget or until none is left.
 */
#include "engine/core/sliced_work.h"

#include <chrono>

namespace engine {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SlicedWork::SlicedWork(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

void SlicedWork::add(Job job) {
    if (job) jobs_.push_back(std::move(job));
}

bool SlicedWork::runOne() {
    if (jobs_.empty()) return false;
    // Taken off first: the job may add others.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
    return true;
}

size_t SlicedWork::runSlice(double budgetSeconds) {
    const double start = clock_();
    // The budget is checked only between jobs: with 0.004 s and jobs of 0.003 s, two run and the
    // slice takes 0.006 s.
    size_t ran = 0;
    while ((ran == 0 || clock_() - start < budgetSeconds) && runOne()) ++ran;
    return ran;
}

void SlicedWork::finish() {
    while (runOne()) {
    }
}

}  // namespace engine
