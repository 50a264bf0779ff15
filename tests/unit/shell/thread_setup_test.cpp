#include "shell/context_thread.hpp"
#include "shell/thread_setup.hpp"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr std::size_t overflow_frame_size = 256;

[[gnu::noinline]] std::size_t overflow_stack(std::size_t depth) {
    volatile char frame[overflow_frame_size];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<std::size_t>::max()) {
        return 0;
    }
    return overflow_stack(depth + 1) + static_cast<std::size_t>(frame[0]);
}

// The first script context of the process has the script engine set up its fault handlers, at
// whatever moment the web engine first needs one.
void start_the_script_engine() {
    g_object_unref(jsc_context_new());
}

std::string evaluate(const char* script) {
    JSCContext* context = jsc_context_new();
    JSCValue* value = jsc_context_evaluate(context, script, -1);
    gchar* text = jsc_value_to_string(value);
    std::string result = text;
    g_free(text);
    g_object_unref(value);
    g_object_unref(context);
    return result;
}

TEST(StackOverflowReport, HoldsBeforeAndAfterTheScriptEngineStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool engine_started_later : {false, true}) {
        EXPECT_EXIT(
            {
                install_stack_overflow_report();
                prepare_thread("overflow check");
                if (engine_started_later) {
                    start_the_script_engine();
                }
                overflow_stack(0);
            },
            ::testing::KilledBySignal(SIGABRT),
            "^\nthread 'overflow check' overflowed its stack\n$")
            << "engine started later: " << engine_started_later;
    }
}

TEST(StackOverflowReport, LeavesOtherFaultsTheirOrdinaryEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            install_stack_overflow_report();
            prepare_thread("fault check");
            start_the_script_engine();
            volatile std::uintptr_t unmapped = 16;
            *reinterpret_cast<volatile int*>(unmapped) = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), "^$");
}

constexpr std::string_view earlier_handler_line = "the earlier handler\n";
constexpr int earlier_handler_status = 3;

void earlier_handler(int) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, earlier_handler_line.data(), earlier_handler_line.size());
    _exit(earlier_handler_status);
}

// A fault that neither the report nor the script engine takes reaches the handler that was in
// place before the report, once, although the engine hands it back to the report's handler.
TEST(StackOverflowReport, HandsOtherFaultsToTheHandlerInPlaceBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, earlier_handler);
            install_stack_overflow_report();
            prepare_thread("fault check");
            start_the_script_engine();
            volatile std::uintptr_t unmapped = 16;
            *reinterpret_cast<volatile int*>(unmapped) = 1;
        },
        ::testing::ExitedWithCode(earlier_handler_status), "^the earlier handler\n$");
}

constexpr std::string_view later_handler_line = "the later handler\n";
constexpr int later_handler_status = 4;

void later_handler(int) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, later_handler_line.data(), later_handler_line.size());
    _exit(later_handler_status);
}

void set_later_handler() {
    struct sigaction action {};
    action.sa_handler = later_handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

// A handler that someone sets after the report goes below it: the report still takes the
// overflow, the other faults reach that handler, and asking for the handler gives that one.
TEST(StackOverflowReport, StaysAboveAHandlerSetLater) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            install_stack_overflow_report();
            prepare_thread("later check");
            set_later_handler();
            overflow_stack(0);
        },
        ::testing::KilledBySignal(SIGABRT), "^\nthread 'later check' overflowed its stack\n$");
    EXPECT_EXIT(
        {
            install_stack_overflow_report();
            prepare_thread("later check");
            set_later_handler();
            volatile std::uintptr_t unmapped = 16;
            *reinterpret_cast<volatile int*>(unmapped) = 1;
        },
        ::testing::ExitedWithCode(later_handler_status), "^the later handler\n$");
    install_stack_overflow_report();
    set_later_handler();
    struct sigaction asked {};
    sigaction(SIGSEGV, nullptr, &asked);
    EXPECT_EQ(asked.sa_handler, &later_handler);
}

TEST(StackOverflowReport, TheScriptEngineKeepsItsOwnFaults) {
    install_stack_overflow_report();
    prepare_thread("engine check");
    start_the_script_engine();
    // A WebAssembly load past the end of its memory faults, and the engine's own handler turns
    // the fault into an exception of the script.
    const std::string outcome = evaluate(
        "var bytes = new Uint8Array([0,97,115,109,1,0,0,0,1,6,1,96,1,127,1,127,3,2,1,0,5,3,1,0,1,"
        "7,8,1,4,108,111,97,100,0,0,10,9,1,7,0,32,0,40,2,0,11]);"
        "var load = new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports.load;"
        "for (var i = 0; i < 100000; i++) { load(i & 1023); }"
        "var outcome; try { load(1 << 20); outcome = 'no trap'; }"
        "catch (error) { outcome = error.constructor.name; } outcome");
    EXPECT_EQ(outcome, "RuntimeError");
}

TEST(ContextThread, BuildsTheContextOnItsOwnThread) {
    auto thread = start_context_thread(CompiledAssets{});
    ASSERT_TRUE(thread);
    const auto context = std::move(*thread).join();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->settings.app_id, "com.zelvoworks.app");
    EXPECT_EQ(context_thread_name.size(), 32U);
}

} // namespace
} // namespace zelvo
