#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelvo {

// Appends a chunk to a buffer that may grow to hundreds of MiB. The buffer doubles its capacity
// when it is full; each new block is marked for transparent huge pages before anything is copied
// into it, so that first touching a large buffer costs one page fault per 2 MiB instead of one per
// 4 KiB.
void append_growing(std::vector<std::uint8_t>& buffer, std::span<const std::uint8_t> chunk);

} // namespace zelvo
