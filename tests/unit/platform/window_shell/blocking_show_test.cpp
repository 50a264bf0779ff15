/*
 * Tests show_message_dialog_blocking, which hands a message dialog to the main thread and waits
 * for its answer as a bool. DialogShell assembles a ShellHandle from a FakeMainThread loop, that
 * thread's id, a manager holding a dialog host, and shared event-loop state; request builds the
 * dialog request through a DialogService. The tests cover how the button set and result map to
 * true or false, that the caller blocks until the dialog is answered, and that an ended loop, a
 * loop dropping its queued closure, or a host letting go of the callback all give false.
 */
#include "config/app_context.hpp"
#include "fake_main_thread.hpp"
#include "platform/window_shell/dialog_service.hpp"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <latch>

namespace zelvo::window_shell {
namespace {

namespace buttons = dialog_buttons;
using Kind = NativeDialogResult::Kind;

// A shell whose main thread is a thread of the test's, with its dialogs answered by the test.
struct DialogShell {
    // Shared by the fake main thread and every ShellHandle that request builds.
    std::shared_ptr<EventLoopState> state = std::make_shared<EventLoopState>();
    std::shared_ptr<EventLoopProxy> loop;
    std::thread::id main_thread;
    // The default host has no scripted answers; tests swap in their own host through use_dialogs
    // before calling request.
    std::shared_ptr<AppManager> app = test::manager_with_dialogs(
        std::make_shared<test::ScriptedDialogs>(std::vector<test::ScriptedDialogs::Answer>{}));

    DialogShell() {
        auto fake = std::make_shared<test::FakeMainThread>(state);
        // The fake thread's id is kept so handles built later can tell whether code runs on it.
        main_thread = fake->id();
        loop = std::move(fake);
    }

    void use_dialogs(std::shared_ptr<MessageDialogHost> dialogs) {
        app = test::manager_with_dialogs(std::move(dialogs));
    }

    MessageDialogRequest request(DialogButtons set) const {
        // The service serves only to make the default request, which is then given a title and the
        // button set under test.
        const DialogService service(ShellHandle{RuntimeLink(loop, main_thread), app, state});
        auto made = service.message_dialog("Proceed?");
        made.title = "Question";
        made.buttons = std::move(set);
        return made;
    }
};

TEST(BlockingShow, TheAnswerFollowsTheButtonAndTheRequestsOkLabel) {
    // Each case is a button set, the host's result and the expected answer. True comes from ok,
    // yes, or the label in the first custom slot; cancel, no and the other custom labels give
    // false, including cancel for a plain Ok. With {"Go","Go"} the shared label counts as the
    // affirmative one.
    const std::vector<std::tuple<DialogButtons, NativeDialogResult, bool>> cases{
        {buttons::Ok{}, {Kind::ok, ""}, true},
        {buttons::Ok{}, {Kind::cancel, ""}, false},
        {buttons::OkCancel{}, {Kind::ok, ""}, true},
        {buttons::OkCancel{}, {Kind::cancel, ""}, false},
        {buttons::YesNo{}, {Kind::yes, ""}, true},
        {buttons::YesNo{}, {Kind::no, ""}, false},
        {buttons::YesNoCancel{}, {Kind::cancel, ""}, false},
        {buttons::OkCustom{"Fine"}, {Kind::custom, "Fine"}, true},
        {buttons::OkCancelCustom{"Install", "Later"}, {Kind::custom, "Install"}, true},
        {buttons::OkCancelCustom{"Install", "Later"}, {Kind::custom, "Later"}, false},
        {buttons::OkCancelCustom{"Install", "Later"}, {Kind::cancel, ""}, false},
        {buttons::OkCancelCustom{"Go", "Go"}, {Kind::custom, "Go"}, true},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"}, {Kind::custom, "Sure"}, true},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"}, {Kind::custom, "Nope"}, false},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"}, {Kind::custom, "Skip"}, false},
    };
    for (const auto& [set, result, expected] : cases) {
        DialogShell shell;
        std::atomic<bool> started_on_main_thread = false;
        auto dialogs = std::make_shared<test::ScriptedDialogs>(
            std::vector<test::ScriptedDialogs::Answer>{{result}},
            [&] { started_on_main_thread = std::this_thread::get_id() == shell.main_thread; });
        shell.use_dialogs(dialogs);

        EXPECT_EQ(show_message_dialog_blocking(shell.request(set)), expected)
            << "button set " << set.index() << ", result '" << result.label << "'";
        ASSERT_EQ(dialogs->shown().size(), 1U);
        EXPECT_EQ(dialogs->shown()[0].title, "Question");
        EXPECT_EQ(dialogs->shown()[0].message, "Proceed?");
        // The host must receive the same button alternative the request asked for.
        EXPECT_EQ(dialogs->shown()[0].buttons.index(), set.index());
        EXPECT_TRUE(started_on_main_thread);
    }
}

// Keeps each dialog's callback until the test answers it through the main thread.
class HeldDialogs final : public MessageDialogHost {
public:
    // The callback is stored under the mutex and waiters are woken after the lock is released.
    void start_dialog(NativeDialogDescription, DialogResultCallback on_result) override {
        {
            const std::lock_guard lock(mutex);
            callback = std::move(on_result);
        }
        started.notify_all();
    }

    std::mutex mutex;
    std::condition_variable started;
    DialogResultCallback callback;
};

TEST(BlockingShow, TheCallerWaitsUntilTheUserHasAnswered) {
    DialogShell shell;
    auto dialogs = std::make_shared<HeldDialogs>();
    shell.use_dialogs(dialogs);
    std::atomic<bool> returned = false;
    bool answer = false;
    std::thread worker([&] {
        answer = show_message_dialog_blocking(shell.request(buttons::OkCancel{}));
        returned = true;
    });
    {
        std::unique_lock lock(dialogs->mutex);
        // The predicate covers a start that happened before the wait began and spurious wakeups.
        dialogs->started.wait(lock, [&] { return dialogs->callback != nullptr; });
    }
    // The worker must still be blocked while the dialog is open.
    EXPECT_FALSE(returned) << "the dialog is open and unanswered";
    // The answer is delivered on the main thread by posting the callback to the loop.
    shell.loop->post([&] { dialogs->callback(test::result_ok()); });
    worker.join();
    EXPECT_TRUE(answer);
}

TEST(BlockingShow, AnEndedEventLoopGivesFalseWithoutADialog) {
    DialogShell shell;
    auto dialogs = std::make_shared<test::ScriptedDialogs>(
        std::vector<test::ScriptedDialogs::Answer>{{test::result_ok()}});
    shell.use_dialogs(dialogs);
    // Ending the loop first means the request cannot reach the main thread, so the call gives
    // false and the host never sees a dialog.
    std::static_pointer_cast<test::FakeMainThread>(shell.loop)->end();

    EXPECT_FALSE(show_message_dialog_blocking(shell.request(buttons::OkCancel{})));
    EXPECT_TRUE(dialogs->shown().empty());
}

// An event loop that takes closures and ends before running them.
class LoopEndingWithWork final : public EventLoopProxy {
public:
    // Tasks are queued but never run; the latch opens on the first post so the test knows a
    // closure is waiting.
    bool post(std::function<void()> task) override {
        {
            const std::lock_guard lock(mutex);
            queued.push_back(std::move(task));
        }
        posted.count_down();
        return true;
    }
    void end() {
        const std::lock_guard lock(mutex);
        // Clearing the queue destroys the closures unrun, which the blocked caller must read as
        // false.
        queued.clear();
    }

    std::latch posted{1};
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
};

TEST(BlockingShow, AClosureReleasedUnrunByTheEndingLoopGivesFalse) {
    DialogShell shell;
    auto loop = std::make_shared<LoopEndingWithWork>();
    shell.loop = loop;
    // Starting at true makes a false result prove the call really returned false.
    bool answer = true;
    std::thread worker(
        [&] { answer = show_message_dialog_blocking(shell.request(buttons::Ok{})); });
    // Waiting for the post ensures end has a queued closure to discard.
    loop->posted.wait();
    loop->end();
    worker.join();
    EXPECT_FALSE(answer);
}

TEST(BlockingShow, ADialogThatTheBackendLetsGoOfUnansweredGivesFalse) {
    DialogShell shell;
    auto dialogs = std::make_shared<test::ScriptedDialogs>(
        std::vector<test::ScriptedDialogs::Answer>{{std::nullopt}});
    shell.use_dialogs(dialogs);

    EXPECT_FALSE(show_message_dialog_blocking(shell.request(buttons::OkCancel{})));
    EXPECT_EQ(dialogs->shown().size(), 1U);
}

} // namespace
} // namespace zelvo::window_shell
