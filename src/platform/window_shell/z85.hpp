#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelvo::window_shell {

// ZeroMQ's base-85 encoding: every 4 bytes become 5 characters. The length of `bytes` must be a
// multiple of 4.
std::string encode_z85(std::span<const std::uint8_t> bytes);

} // namespace zelvo::window_shell
