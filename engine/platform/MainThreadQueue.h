#pragma once
// Work handed to the frame loop from any thread: a service that answers on a
// thread of its own posts a closure here, and the frame loop runs every posted
// closure on the main thread, in posting order, once a frame.
//
//   MainThreadQueue::Post([this, token] { OnTokenReceived(token); });
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // Safe from any thread.
    static void Post(Task task);
    // Runs what was posted before the call (a task posting again runs next frame);
    // returns how many ran. Called by the frame loop; tests call it too.
    static int Drain();
    // Drops everything not yet run (between tests, at shutdown).
    static void Clear();
    static size_t Pending();
};

}  // namespace engine
