#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/application.hpp"
#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/webview.hpp"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zelvo::window_shell::testing {

// An event loop that runs posted tasks only when the test says so.
class FakeEventLoop final : public EventLoopProxy {
public:
    explicit FakeEventLoop(std::shared_ptr<EventLoopState> state) : state_(std::move(state)) {}

    bool post(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        if (state_->ended) {
            return false;
        }
        tasks_.push_back(std::move(task));
        return true;
    }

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
    std::shared_ptr<EventLoopState> state_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Records what the shell asks of its windows.
class FakeWindowHost final : public WindowHost {
public:
    void evaluate_script(std::string_view label, std::string script) override {
        evaluated.emplace_back(std::string(label), std::move(script));
    }
    void destroy_all() override { ++destroy_calls; }

    std::vector<std::pair<std::string, std::string>> evaluated;
    int destroy_calls = 0;
};

// A shell built over the fake backend, the calling thread being its main thread.
struct FakeShell {
    std::shared_ptr<EventLoopState> state = std::make_shared<EventLoopState>();
    std::shared_ptr<FakeEventLoop> loop = std::make_shared<FakeEventLoop>(state);
    std::shared_ptr<FakeWindowHost> windows = std::make_shared<FakeWindowHost>();

    RuntimeLink link() const { return RuntimeLink(loop, std::this_thread::get_id()); }

    std::expected<Application, ShellError> build(ShellBuilder builder, AppContext context) {
        auto application = build_application(std::move(builder), std::move(context), link(), state);
        if (application) {
            application->handle.app_manager->windows = windows;
        }
        return application;
    }
};

// The program's own built-in context.
inline AppContext built_in_context() {
    return std::move(build_app_context(CompiledAssets{}).value());
}

} // namespace zelvo::window_shell::testing
