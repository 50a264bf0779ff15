/*
 * Runs tasks on a fixed pool of worker threads in the order they were spawned. spawn pushes the
 * task and a shared TaskState onto the queue under the mutex and wakes one worker. That worker
 * takes the front entry, runs it outside the lock, then marks the state finished so that anyone
 * waiting on it wakes. Destruction sets stopping_ and joins every worker. Workers leave only once
 * the queue is empty, so tasks queued before that still run. The thread-local current is set
 * inside workers, and CurrentRuntimeGuard sets it on other threads and restores the earlier value,
 * so guards nest.
 */
#include "platform/runtime/runtime.hpp"

#include <algorithm>
#include <system_error>

namespace zelvo::runtime {
namespace {

// One pointer per thread; it is null on a thread that is neither a worker nor inside a guard.
thread_local Runtime* current = nullptr;

} // namespace

void TaskState::mark_finished() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex, so a waiter checking it cannot miss the notification
        // that follows.
        finished_ = true;
    }
    finished_changed_.notify_all();
}

void TaskState::wait_finished() {
    std::unique_lock lock(mutex_);
    // The predicate returns at once for a task that is already finished and also guards against
    // spurious wakeups.
    finished_changed_.wait(lock, [this] { return finished_; });
}

std::expected<std::unique_ptr<Runtime>, RuntimeError> Runtime::create(std::size_t worker_count) {
    std::unique_ptr<Runtime> runtime(new Runtime());
    try {
        for (std::size_t i = 0; i < worker_count; ++i) {
            runtime->workers_.emplace_back([raw = runtime.get()] { raw->run_worker(); });
        }
    } catch (const std::system_error& error) {
        return std::unexpected(
            RuntimeError{.kind = RuntimeErrorKind::worker_start_failed, .detail = error.what()});
    }
    return runtime;
}

Runtime::~Runtime() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queue_changed_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

JoinHandle Runtime::spawn(Task task) {
    std::shared_ptr<TaskState> state;
    {
        std::lock_guard lock(mutex_);
        // Task ids start at 1 and are assigned in queue order.
        state = std::make_shared<TaskState>(++last_task_id_);
        queue_.emplace_back(std::move(task), state);
    }
    queue_changed_.notify_one();
    return JoinHandle(std::move(state));
}

void Runtime::run_worker() {
    current = this;
    for (;;) {
        std::unique_lock lock(mutex_);
        queue_changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // A worker exits only when the queue is empty, which with the wait predicate means
        // stopping_ is set.
        if (queue_.empty()) {
            return;
        }
        auto [task, state] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        // The task is released before the finish is marked, so everything it captured is destroyed
        // before a waiter wakes.
        task = nullptr;
        state->mark_finished();
    }
}

std::expected<Runtime*, RuntimeError> shared_runtime() {
    // Never destroyed: the process may end while a task still blocks a worker, and nothing may
    // wait for it then.
    static std::mutex creation;
    static Runtime* runtime = nullptr;
    std::lock_guard lock(creation);
    if (runtime) {
        return runtime;
    }
    // At least two workers are used, even when hardware_concurrency reports 0 or 1.
    const std::size_t workers = std::max(2u, std::thread::hardware_concurrency());
    auto created = Runtime::create(workers);
    if (!created) {
        return std::unexpected(std::move(created.error()));
    }
    runtime = created->release();
    return runtime;
}

Runtime* current_runtime() {
    return current;
}

// The earlier runtime is saved so the destructor can put it back.
CurrentRuntimeGuard::CurrentRuntimeGuard(Runtime& runtime) : previous_(current) {
    current = &runtime;
}

CurrentRuntimeGuard::~CurrentRuntimeGuard() {
    current = previous_;
}

} // namespace zelvo::runtime
