#pragma once

#include "platform/os/io_error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace zelvo {

// Fills the buffer from the operating system's random source.
std::expected<void, IoError> fill_random_bytes(std::span<std::uint8_t> buffer);

} // namespace zelvo
