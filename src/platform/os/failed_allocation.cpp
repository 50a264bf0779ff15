/*
 * Reports a failed allocation using only a stack buffer and a raw write, then aborts.
 */
#include "platform/os/failed_allocation.hpp"

#include "platform/os/raw_write.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr const char* failed_allocation_template = "failed to allocate %zu bytes of memory\n";
constexpr std::size_t report_buffer_size = 64;

} // namespace

void report_failed_allocation(std::size_t size) noexcept {
    char line[report_buffer_size];
    const int length = std::snprintf(line, sizeof line, failed_allocation_template, size);
    write_raw(STDERR_FILENO, line,
              static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1)));
    std::abort();
}

} // namespace zelvo
