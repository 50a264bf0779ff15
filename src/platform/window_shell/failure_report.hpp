#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace zelvo::window_shell {

// The name that failure reports give the calling thread ("main" for the main thread).
void set_current_thread_name(std::string name);
const std::string& current_thread_name();

// Writes a failure report to the standard error stream: an empty line; the thread line with the
// thread's name, its OS thread number and the failing statement's file:line:column; the message;
// and, in the first report of the process only, the backtrace hint (or the backtrace itself when
// the environment variable asks for one).
void write_failure_report(std::string_view message, const std::source_location& location);

// Exit status of every start-up failure.
inline constexpr int startup_failure_status = 101;

// Reports the failure and ends the process with status 101.
[[noreturn]] void
fail_startup(std::string_view message,
             const std::source_location& location = std::source_location::current());

} // namespace zelvo::window_shell
