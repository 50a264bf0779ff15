/*
 * Exercises how script evaluation and exit cleanup cross threads through the event loop, using
 * FakeShell. Its link makes the test thread the main thread, and its loop runs posted tasks only
 * when run_pending is called. A call on the main thread acts at once, while a call from another
 * thread posts a task and returns before it runs. An ended loop turns posting into an
 * event_loop_closed error. The last test covers how a call answer is encoded as JSON.
 */
#include "fake_backend.hpp"
#include "platform/window_shell/page_call.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zelvo::window_shell {
namespace {

TEST(EvaluatePageScript, OnTheMainThreadTheWebViewGetsTheScriptAtOnce) {
    test::FakeShell shell;
    const Webview webview("main", "main", shell.link(), shell.windows);

    ASSERT_TRUE(evaluate_page_script(webview, "one();"));
    EXPECT_EQ(shell.windows->evaluated,
              (std::vector<std::pair<std::string, std::string>>{{"main", "one();"}}));
    // Zero tasks ran, so the call queued nothing on its way.
    EXPECT_EQ(shell.loop->run_pending(), 0U);
}

TEST(EvaluatePageScript, FromAnotherThreadItGoesThroughTheEventLoop) {
    test::FakeShell shell;
    const Webview webview("main", "main", shell.link(), shell.windows);

    std::expected<void, ShellError> sent;
    std::thread([&] { sent = evaluate_page_script(webview, "two();"); }).join();
    ASSERT_TRUE(sent);
    EXPECT_TRUE(shell.windows->evaluated.empty());
    EXPECT_EQ(shell.loop->run_pending(), 1U);
    EXPECT_EQ(shell.windows->evaluated,
              (std::vector<std::pair<std::string, std::string>>{{"main", "two();"}}));
}

TEST(EvaluatePageScript, FailsOnlyWhenTheEventLoopHasEnded) {
    test::FakeShell shell;
    const Webview webview("main", "main", shell.link(), shell.windows);
    shell.state->ended = true;

    std::expected<void, ShellError> sent;
    std::thread([&] { sent = evaluate_page_script(webview, "three();"); }).join();
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().kind, ShellErrorKind::event_loop_closed);
}

TEST(CleanupBeforeExit, AWorkerWaitsUntilTheMainThreadHasDestroyedTheWindows) {
    test::FakeShell shell;
    auto application = shell.build(ShellBuilder{}, test::built_in_context());
    ASSERT_TRUE(application);
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        cleanup_before_exit(application->handle);
        returned = true;
    });
    // run_pending returns how many tasks it ran. Spinning until it runs one means the worker's
    // cleanup task has been posted and then executed here on the main thread.
    while (shell.loop->run_pending() == 0) {
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(shell.windows->destroy_calls, 1);
}

TEST(CleanupBeforeExit, ReturnsWhenTheEventLoopEndsWithoutRunningIt) {
    test::FakeShell shell;
    auto application = shell.build(ShellBuilder{}, test::built_in_context());
    ASSERT_TRUE(application);
    std::thread worker([&] { cleanup_before_exit(application->handle); });
    // Ending the loop lets the waiting worker return, whether its task was queued first or
    // refused, and the windows are not destroyed.
    shell.state->ended = true;
    worker.join();
    EXPECT_EQ(shell.windows->destroy_calls, 0);
}

TEST(InvokeMessage, EncodesTheAnswer) {
    // No answer encodes to JSON null. A value or an error is sent as an object holding the call id
    // and either a value or an error field.
    EXPECT_EQ(encode_call_answer(3, std::nullopt), JsonValue(nullptr));
    EXPECT_EQ(encode_call_answer(3, CallAnswer(JsonValue(true))),
              JsonValue::parse(R"({"id":3,"value":true})"));
    EXPECT_EQ(encode_call_answer(3, CallAnswer(std::unexpected(JsonValue("no")))),
              JsonValue::parse(R"({"id":3,"error":"no"})"));
}

} // namespace
} // namespace zelvo::window_shell
