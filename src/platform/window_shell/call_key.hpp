#pragma once

#include "platform/os/io_error.hpp"

#include <expected>
#include <string>

namespace zelvo::window_shell {

// The key that every page call must carry: Z85 of 16 bytes from the system's random source,
// 20 characters. Drawn once per run.
std::expected<std::string, IoError> draw_call_key();

} // namespace zelvo::window_shell
