#pragma once

#include "platform/runtime/runtime_error.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvo::runtime {

using Task = std::function<void()>;

// What a spawned task leaves behind: its identifier, and whether it has ended.
class TaskState {
public:
    explicit TaskState(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    void mark_finished();
    void wait_finished();

private:
    std::uint64_t id_;
    std::mutex mutex_;
    std::condition_variable finished_changed_;
    bool finished_ = false;
};

// Handle to a spawned task. Dropping it detaches the task: it runs on, and nobody learns how it
// ended.
class JoinHandle {
public:
    explicit JoinHandle(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}
    std::uint64_t task_id() const { return state_->id(); }
    void join() const { state_->wait_finished(); }

private:
    std::shared_ptr<TaskState> state_;
};

// A pool of worker threads that run spawned tasks in the order they were spawned. A task may
// block its worker (a network request, a dialog answer); the others go on.
class Runtime {
public:
    static std::expected<std::unique_ptr<Runtime>, RuntimeError> create(std::size_t worker_count);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    JoinHandle spawn(Task task);

private:
    Runtime() = default;
    void run_worker();

    std::mutex mutex_;
    std::condition_variable queue_changed_;
    std::deque<std::pair<Task, std::shared_ptr<TaskState>>> queue_;
    bool stopping_ = false;
    std::uint64_t last_task_id_ = 0;
    std::vector<std::thread> workers_;
};

// The process-wide runtime, created with one worker per processor on its first use. Fails only
// when the operating system refuses the worker threads.
std::expected<Runtime*, RuntimeError> shared_runtime();

// The runtime that is current on this thread, if any.
Runtime* current_runtime();

// Makes a runtime current on this thread for the guard's lifetime, then restores the previous one.
class CurrentRuntimeGuard {
public:
    explicit CurrentRuntimeGuard(Runtime& runtime);
    ~CurrentRuntimeGuard();
    CurrentRuntimeGuard(const CurrentRuntimeGuard&) = delete;
    CurrentRuntimeGuard& operator=(const CurrentRuntimeGuard&) = delete;

private:
    Runtime* previous_;
};

} // namespace zelvo::runtime
