#pragma once

#include "platform/win32/system_error.hpp"

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace zelvo::win32 {

// The fixed message of a failure report when a dialog's thread cannot be started; the
// description after ": " is `describe_thread_spawn_error`.
inline constexpr std::string_view thread_spawn_failure_message = "failed to spawn thread";

struct ThreadSpawnError {
    SystemError os_error;
};

// The operating system's error text, "... (os error N)".
std::string describe_thread_spawn_error(const ThreadSpawnError& error);

// Runs `body` on a new thread with the default stack size; nobody joins it.
std::expected<void, ThreadSpawnError> spawn_detached_thread(std::function<void()> body);

} // namespace zelvo::win32
