/*
 * Writes failure reports to the standard error stream. The per-thread name is set through
 * set_current_thread_name and defaults to "<unnamed>". A process-wide flag lets only the first
 * report add the backtrace or the hint about it. fail_startup writes a report and then exits with
 * status 101.
 */
#include "platform/window_shell/failure_report.hpp"

#include "platform/os/exit_process.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <fmt/format.h>
#include <unistd.h>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view unnamed_thread = "<unnamed>";
constexpr std::string_view thread_line_template = "thread '{}' ({}) failed at {}:{}:{}:\n";
constexpr const char* backtrace_variable = "ZELVO_BACKTRACE";
constexpr std::string_view backtrace_hint =
    "note: set the environment variable ZELVO_BACKTRACE=1 to write a backtrace of the failing "
    "thread\n";
constexpr std::string_view backtrace_heading = "backtrace of the failing thread:\n";
constexpr std::string_view source_root_marker = "src/";
constexpr int backtrace_depth = 64;

// Shared by all threads; whichever report sets it first gets the backtrace or the hint.
std::atomic<bool> first_report_written{false};

std::string& thread_name_slot() {
    thread_local std::string name{unnamed_thread};
    return name;
}

// Source paths are shown from the source root on, as the repository names them.
std::string_view relative_source_path(std::string_view path) {
    // Keeps the path from the last "src/" onward, for example "/build/proj/src/platform/a.cpp"
    // becomes "src/platform/a.cpp". A path without "src/" is shown whole.
    const auto root = path.rfind(source_root_marker);
    return root == std::string_view::npos ? path : path.substr(root);
}

bool backtrace_requested() {
    const char* value = std::getenv(backtrace_variable);
    // Any set value other than exactly "0" asks for a backtrace, for example "1" or "full".
    return value != nullptr && std::string_view(value) != "0";
}

void write_backtrace() {
    void* frames[backtrace_depth];
    const int count = backtrace(frames, backtrace_depth);
    // The heading goes through stdio and is flushed before backtrace_symbols_fd writes straight to
    // the descriptor, so it appears above the frames.
    std::fputs(backtrace_heading.data(), stderr);
    std::fflush(stderr);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

} // namespace

void set_current_thread_name(std::string name) {
    thread_name_slot() = std::move(name);
}

const std::string& current_thread_name() {
    return thread_name_slot();
}

void write_failure_report(std::string_view message, const std::source_location& location) {
    // The whole report is formatted into one string first, so it is written with a single fputs.
    // gettid gives the OS thread number.
    const std::string report = fmt::format(
        "\n{}{}\n",
        fmt::format(thread_line_template, current_thread_name(), gettid(),
                    relative_source_path(location.file_name()), location.line(), location.column()),
        message);
    std::fputs(report.c_str(), stderr);
    // Later reports, even from other threads, still write their thread line and message but skip
    // the backtrace and the hint.
    if (first_report_written.exchange(true)) {
        return;
    }
    if (backtrace_requested()) {
        write_backtrace();
    } else {
        std::fputs(backtrace_hint.data(), stderr);
    }
    std::fflush(stderr);
}

void fail_startup(std::string_view message, const std::source_location& location) {
    write_failure_report(message, location);
    exit_process(startup_failure_status);
}

} // namespace zelvo::window_shell
