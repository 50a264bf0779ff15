#pragma once

#include <cstddef>

namespace zelvo {

// Writes the bytes whole, retrying short and interrupted writes, and gives up at the first
// failure: for a report line that has nowhere else to go. Allocates nothing and is safe to call
// from a signal handler.
void write_raw(int fd, const char* bytes, std::size_t size) noexcept;

} // namespace zelvo
