#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Name of the main thread in failure reports.
inline constexpr std::string_view main_thread_name = "main";

// Process-wide: the report of a stack overflow on any prepared thread, for the whole run. When
// the web engine's script engine sets up its own fault handlers (when the first page message
// arrives), this handler is installed again above them; every fault that is not an overflow of a
// prepared thread is handed on to the handler below.
void install_stack_overflow_report();

// Per thread: the name that failure reports give it, and an alternate signal stack so that an
// overflow of its own stack can still be reported.
void prepare_thread(std::string name);

} // namespace zelvo
