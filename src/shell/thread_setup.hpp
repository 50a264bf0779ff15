#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Name of the main thread in failure reports.
inline constexpr std::string_view main_thread_name = "main";

// Process-wide: the report of a stack overflow on any prepared thread, for the whole run. The
// handler stays on top of any that is set later (the web engine's script engine sets its own when
// it first starts); every fault that is not an overflow of a prepared thread is handed on to the
// handler below.
void install_stack_overflow_report();

// Per thread: the name that failure reports give it, the guard range below its stack where a
// fault is an overflow, and an alternate signal stack so that the overflow can still be reported.
void prepare_thread(std::string name);

} // namespace zelvo
