/*
 * Test doubles for the window shell's backend: an event loop whose posted tasks run only on
 * request, and a window host and a dialog host that only record. FakeShell ties them to one
 * EventLoopState and builds an Application over them. The shell's main thread is whichever thread
 * calls link() or build(), so code on that thread acts directly and code on a worker must wait for
 * run_pending. Setting state->ended makes the loop refuse posts, which is how tests reach the
 * closed-loop paths.
 */
#pragma once

#include "config/app_context.hpp"
#include "config/window_definition.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/application.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/webview.hpp"

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zelvo::test {

// An event loop that runs posted tasks only when the test says so.
class FakeEventLoop final : public window_shell::EventLoopProxy {
public:
    explicit FakeEventLoop(std::shared_ptr<window_shell::EventLoopState> state)
        : state_(std::move(state)) {}

    // Refuses every post once the shared state says the loop has ended, and the task is dropped.
    bool post(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        if (state_->ended) {
            return false;
        }
        tasks_.push_back(std::move(task));
        return true;
    }

    // Swaps the queue out under the lock and runs the tasks outside it, so a task may post again
    // without deadlock; such a task waits for the next call. Returns how many ran, which is 0 when
    // nothing was queued.
    std::size_t run_pending() {
        std::deque<std::function<void()>> tasks;
        {
            const std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) {
            task();
        }
        return tasks.size();
    }

private:
    std::shared_ptr<window_shell::EventLoopState> state_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Records what the shell asks of its windows; a window whose label is in `refused` is not
// created.
class FakeWindowHost final : public window_shell::WindowHost {
public:
    std::expected<void, window_shell::ShellError>
    create_window(const WindowDefinition& definition) override {
        // Labels in refused fail with a window_creation error and are not recorded in created.
        if (refused.contains(definition.label)) {
            return std::unexpected(
                window_shell::ShellError{window_shell::ShellErrorKind::window_creation,
                                         "cannot create " + definition.label});
        }
        created.push_back(definition.label);
        return {};
    }
    void evaluate_script(std::string_view label, std::string script) override {
        evaluated.emplace_back(std::string(label), std::move(script));
    }
    void destroy_all() override { ++destroy_calls; }

    std::set<std::string> refused;
    std::vector<std::string> created;
    std::vector<std::pair<std::string, std::string>> evaluated;
    int destroy_calls = 0;
};

// Keeps every dialog it is asked to start, unanswered.
class FakeDialogHost final : public window_shell::MessageDialogHost {
public:
    void start_dialog(window_shell::NativeDialogDescription description,
                      window_shell::DialogResultCallback) override {
        started.push_back(std::move(description));
    }

    std::vector<window_shell::NativeDialogDescription> started;
};

// The transport the fake backend gives the bridge.
inline constexpr std::string_view fake_bridge_transport = "window.fakeTransport";

// A shell built over the fake backend, the calling thread being its main thread.
struct FakeShell {
    // Declared before loop because the loop's initializer reads it, and members initialize in
    // declaration order.
    std::shared_ptr<window_shell::EventLoopState> state =
        std::make_shared<window_shell::EventLoopState>();
    std::shared_ptr<FakeEventLoop> loop = std::make_shared<FakeEventLoop>(state);
    std::shared_ptr<FakeWindowHost> windows = std::make_shared<FakeWindowHost>();
    std::shared_ptr<FakeDialogHost> dialogs = std::make_shared<FakeDialogHost>();

    window_shell::RuntimeLink link() const {
        // Takes the id of the thread calling link(), not of the thread that made the FakeShell.
        return window_shell::RuntimeLink(loop, std::this_thread::get_id());
    }

    // Every window host the manager asks for is this same windows object, so tests can read what
    // the shell did to it.
    window_shell::Backend backend() const {
        return window_shell::Backend{
            .bridge_transport = std::string(fake_bridge_transport),
            .make_window_host = [windows = windows](window_shell::AppManager&) { return windows; },
            .dialogs = dialogs};
    }

    std::expected<window_shell::Application, window_shell::ShellError>
    build(window_shell::ShellBuilder builder, AppContext context) {
        return window_shell::build_application(std::move(builder), std::move(context), link(),
                                               state, backend());
    }
};

// The program's own built-in context.
inline AppContext built_in_context() {
    // A failure to build the context surfaces from value() instead of handing a test an empty
    // context.
    return std::move(build_app_context(CompiledAssets{}).value());
}

} // namespace zelvo::test
