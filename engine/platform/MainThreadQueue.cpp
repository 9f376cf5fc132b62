/*
 * Collects closures from any thread in one locked vector, which Drain empties and runs in order on
 * its caller's thread.
 */
#include "engine/platform/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}

std::vector<MainThreadQueue::Task>& Queue() {
    static std::vector<MainThreadQueue::Task> q;
    return q;
}

}  // namespace

void MainThreadQueue::Post(Task task) {
    // Calling an empty function would throw in Drain.
    if (!task) return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(task));
}

int MainThreadQueue::Drain() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Taking the whole batch frees the lock before tasks run, so a task can call Post; its new
        // task waits for the next Drain.
        batch.swap(Queue());
    }
    int ran = 0;
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("[MainThreadQueue] task threw: ") + e.what());
        } catch (...) {
            Log::Error("[MainThreadQueue] task threw");
        }
        // Tasks that threw count too, and the rest still run.
        ++ran;
    }
    return ran;
}

void MainThreadQueue::Clear() {
    // A batch that Drain has already taken is unaffected.
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Queue().size();
}

}  // namespace engine
