#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvo::test {

// A main thread of its own that runs every closure posted to it, in order, as an event loop
// does. Ending it refuses later posts; closures still queued then are released unrun.
class FakeMainThread final : public window_shell::EventLoopProxy {
public:
    explicit FakeMainThread(std::shared_ptr<window_shell::EventLoopState> state)
        : state_(std::move(state)), thread_([this] { run(); }) {}
    ~FakeMainThread() override {
        end();
        thread_.join();
    }

    bool post(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        if (state_->ended) {
            return false;
        }
        tasks_.push_back(std::move(task));
        changed_.notify_all();
        return true;
    }

    // Ends the loop: the state says so, and queued closures are released without running.
    void end() {
        std::deque<std::function<void()>> dropped;
        {
            const std::lock_guard lock(mutex_);
            state_->ended = true;
            dropped.swap(tasks_);
            changed_.notify_all();
        }
    }

    std::thread::id id() const { return thread_.get_id(); }

private:
    void run() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return state_->ended || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
    }

    std::shared_ptr<window_shell::EventLoopState> state_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
};

// Message dialogs that a test answers: each started dialog is recorded, then answered with the
// next scripted result (on the main thread, as a user's click would be).
class ScriptedDialogs final : public window_shell::MessageDialogHost {
public:
    // What the host does with a dialog: answer it with a result, or let go of it unanswered.
    struct Answer {
        std::optional<window_shell::NativeDialogResult> result;
    };

    explicit ScriptedDialogs(std::vector<Answer> answers, std::function<void()> on_start = nullptr)
        : answers_(std::move(answers)), on_start_(std::move(on_start)) {}

    void start_dialog(window_shell::NativeDialogDescription description,
                      window_shell::DialogResultCallback on_result) override {
        Answer answer;
        {
            const std::lock_guard lock(mutex_);
            shown_.push_back(std::move(description));
            if (next_ < answers_.size()) {
                answer = answers_[next_++];
            }
        }
        if (on_start_) {
            on_start_();
        }
        if (answer.result) {
            on_result(*answer.result);
        }
    }

    std::vector<window_shell::NativeDialogDescription> shown() const {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    std::function<void()> on_start_;
    std::vector<window_shell::NativeDialogDescription> shown_;
};

// A shell without windows: it creates none and runs no script.
class NoWindows final : public window_shell::WindowHost {
public:
    std::expected<void, window_shell::ShellError> create_window(const WindowDefinition&) override {
        return std::unexpected(window_shell::ShellError{
            window_shell::ShellErrorKind::window_creation, "no windows here"});
    }
    void evaluate_script(std::string_view, std::string) override {}
    void destroy_all() override {}
};

// An application manager over the built-in context, with the dialog host and no windows.
inline std::shared_ptr<window_shell::AppManager>
manager_with_dialogs(std::shared_ptr<window_shell::MessageDialogHost> dialogs) {
    return std::make_shared<window_shell::AppManager>(
        std::move(build_app_context(CompiledAssets{}).value()),
        std::vector<std::unique_ptr<window_shell::Plugin>>{}, nullptr, std::string(),
        window_shell::Backend{
            .bridge_transport = {},
            .make_window_host =
                [](window_shell::AppManager&) { return std::make_shared<NoWindows>(); },
            .dialogs = std::move(dialogs)});
}

inline window_shell::NativeDialogResult result_ok() {
    return {window_shell::NativeDialogResult::Kind::ok, {}};
}

inline window_shell::NativeDialogResult result_cancel() {
    return {window_shell::NativeDialogResult::Kind::cancel, {}};
}

} // namespace zelvo::test
