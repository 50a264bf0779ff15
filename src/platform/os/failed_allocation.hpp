#pragma once

#include <cstddef>

namespace zelvo {

// Writes the line that reports a failed allocation of `size` bytes and aborts the process at
// once; allocates nothing. Every allocation of the program that fails ends here.
[[noreturn]] void report_failed_allocation(std::size_t size) noexcept;

} // namespace zelvo
