/*
 * Queues lines for a file descriptor and writes them from a detached thread, so a caller holds the
 * mutex only briefly and never waits on the stream. The writer and the thread share one State
 * through shared_ptr, so the state lives on while the thread still writes after the writer is
 * gone. write_line starts the thread on demand. The thread ends only once the writer is released
 * and the queue is empty, and it clears started when it does. drain watches the count of written
 * lines and gives up when none moves for the stall limit.
 */
#include "platform/os/error_stream_writer.hpp"

#include "platform/os/raw_write.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace zelvo {

struct ErrorStreamWriter::State {
    int fd;
    std::size_t capacity;
    std::mutex mutex;
    std::condition_variable queued;  // a line was queued, or the writer is released
    std::condition_variable written; // a line left the queue
    std::deque<std::string> lines;
    // Set to 1 while the thread writes a line outside the lock, so that line still counts against
    // capacity and keeps drain waiting.
    std::size_t in_flight = 0;
    // Only ever grows; drain compares it before and after a wait to learn whether the stream took
    // any line.
    std::uint64_t lines_done = 0;
    bool started = false;
    bool released = false;

    std::size_t taken() const { return lines.size() + in_flight; }
};

namespace {

constexpr std::size_t standard_error_capacity = 1024;
constexpr const char* writer_thread_name = "stderr writer";

void* run_writer(void* argument) {
    // The heap-held shared_ptr from start_writer is moved out and then freed, leaving this thread
    // with its own reference to the state.
    const std::shared_ptr<ErrorStreamWriter::State> state(
        std::move(*static_cast<std::shared_ptr<ErrorStreamWriter::State>*>(argument)));
    delete static_cast<std::shared_ptr<ErrorStreamWriter::State>*>(argument);
    std::unique_lock lock(state->mutex);
    for (;;) {
        // Release does not cut the queue short: the thread exits only when it finds no line left.
        state->queued.wait(lock, [&] { return !state->lines.empty() || state->released; });
        if (state->lines.empty()) {
            state->started = false;
            return nullptr;
        }
        const std::string line = std::move(state->lines.front());
        state->lines.pop_front();
        state->in_flight = 1;
        // The lock is dropped during the write, so write_line and drain keep going while the
        // stream blocks.
        lock.unlock();
        write_raw(state->fd, line.data(), line.size());
        lock.lock();
        state->in_flight = 0;
        ++state->lines_done;
        state->written.notify_all();
    }
}

// Starts the thread that writes the state's lines; false when the system cannot start one.
bool start_writer(const std::shared_ptr<ErrorStreamWriter::State>& state) {
    auto* argument = new std::shared_ptr<ErrorStreamWriter::State>(state);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, run_writer, argument);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete argument;
        return false;
    }
    pthread_setname_np(thread, writer_thread_name);
    return true;
}

} // namespace

ErrorStreamWriter::ErrorStreamWriter(int fd, std::size_t capacity)
    : state_(std::make_shared<State>(fd, capacity)) {}

ErrorStreamWriter::~ErrorStreamWriter() {
    drain(release_stall_limit);
    const std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->queued.notify_all();
}

bool ErrorStreamWriter::write_line(std::string line) {
    const std::lock_guard lock(state_->mutex);
    if (state_->taken() >= state_->capacity) {
        return false;
    }
    if (!state_->started) {
        if (!start_writer(state_)) {
            return false;
        }
        state_->started = true;
    }
    state_->lines.push_back(std::move(line));
    state_->queued.notify_one();
    return true;
}

void ErrorStreamWriter::drain(std::chrono::milliseconds stall_limit) {
    std::unique_lock lock(state_->mutex);
    // For example, with a 500 ms limit and three lines queued, each line written restarts the 500
    // ms wait; if none is written within 500 ms, drain returns with lines still queued.
    while (state_->taken() > 0) {
        const std::uint64_t done = state_->lines_done;
        if (!state_->written.wait_for(lock, stall_limit, [&] {
                return state_->taken() == 0 || state_->lines_done != done;
            })) {
            return;
        }
    }
}

ErrorStreamWriter& standard_error_writer() {
    // Never released: the process ends through exit_process, which drains it, and a thread
    // blocked on the stream must not keep the process from ending.
    static ErrorStreamWriter* const writer =
        new ErrorStreamWriter(STDERR_FILENO, standard_error_capacity);
    return *writer;
}

} // namespace zelvo
