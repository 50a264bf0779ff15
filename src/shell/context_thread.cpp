/*
 * Builds the application context on its own pthread with a set stack size. The result is handed
 * back through a heap state shared with the ContextThread that owns it. The thread fills the
 * state's optional context, or writes a failure report and leaves it empty. join waits for the
 * thread and moves the context out, so it must come once, after start_context_thread has
 * succeeded. Fault-injection hooks can make either the start or the build fail.
 */
#include "shell/context_thread.hpp"

#include "platform/window_shell/failure_report.hpp"
#include "shell/fault_injection.hpp"
#include "shell/thread_setup.hpp"
#include "shell/unexpected_failure.hpp"

#include <cerrno>
#include <fmt/format.h>
#include <pthread.h>

namespace zelvo {

// Heap-allocated and owned through a unique_ptr, so the address given to pthread_create stays
// valid while the ContextThread is moved.
struct ContextThreadState {
    pthread_t thread{};
    CompiledAssets assets;
    std::optional<AppContext> context;
};

namespace {

void* run_context_thread(void* data) {
    auto& state = *static_cast<ContextThreadState*>(data);
    prepare_thread(std::string(context_thread_name));
    // An injected fault takes the place of the build's result, so the failure path below can be
    // exercised.
    auto injected = injected_context_build_fault();
    auto context = injected ? std::unexpected(std::move(*injected))
                            : build_app_context(std::move(state.assets));
    // Returning without setting the context is what makes join give nothing.
    if (!context) {
        window_shell::write_failure_report(
            fmt::format("{}: {}", unexpected_failure_sentence, context.error().text),
            std::source_location::current());
        return nullptr;
    }
    state.context = std::move(*context);
    return nullptr;
}

} // namespace

ContextThread::ContextThread(std::unique_ptr<ContextThreadState> state)
    : state_(std::move(state)) {}
ContextThread::ContextThread(ContextThread&&) noexcept = default;
ContextThread::~ContextThread() = default;

std::optional<AppContext> ContextThread::join() && {
    // Joining before reading the state is required: the thread's write to context becomes visible
    // only after pthread_join.
    pthread_join(state_->thread, nullptr);
    return std::move(state_->context);
}

std::expected<ContextThread, IoError> start_context_thread(CompiledAssets assets) {
    if (context_thread_fault_injected()) {
        // Simulates a failed thread creation with EAGAIN, before any state is allocated.
        return std::unexpected(io_error_from_errno(EAGAIN));
    }
    auto state = std::make_unique<ContextThreadState>();
    state->assets = std::move(assets);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The thread is created only if the stack size was accepted; either way, result holds the
    // error code that is turned into an IoError below.
    int result = pthread_attr_setstacksize(&attributes, context_thread_stack_size);
    if (result == 0) {
        result = pthread_create(&state->thread, &attributes, run_context_thread, state.get());
    }
    // The attributes are destroyed on both paths; the new thread keeps no use of them.
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        return std::unexpected(io_error_from_errno(result));
    }
    // Named after creation, with the result ignored; "app-context" is 11 bytes, within Linux's 15.
    pthread_setname_np(state->thread, context_thread_os_name);
    return ContextThread(std::move(state));
}

} // namespace zelvo
