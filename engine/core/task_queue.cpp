/*
 * Collects tasks from several threads under a mutex and runs them in batches on the thread that
 * calls drain.
 */
#include "engine/core/task_queue.h"

namespace engine {

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void TaskQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list lets tasks run unlocked, so one may post again without deadlock;
        // that post waits for the next drain.
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
}

size_t TaskQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
