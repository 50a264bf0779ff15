#include "platform/os/growing_buffer.hpp"

#include <algorithm>
#include <sys/mman.h>

namespace zelvo {
namespace {

constexpr std::uintptr_t huge_page_size = std::uintptr_t{2} << 20;

// Advice only: where the kernel has no huge pages to give, the block keeps ordinary pages.
void advise_huge_pages(std::uint8_t* data, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + huge_page_size - 1) & ~(huge_page_size - 1);
    const std::uintptr_t end = (start + size) & ~(huge_page_size - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

} // namespace

void append_growing(std::vector<std::uint8_t>& buffer, std::span<const std::uint8_t> chunk) {
    if (buffer.capacity() - buffer.size() < chunk.size()) {
        std::vector<std::uint8_t> grown;
        grown.reserve(std::max(buffer.size() + chunk.size(), 2 * buffer.capacity()));
        advise_huge_pages(grown.data(), grown.capacity());
        grown.assign(buffer.begin(), buffer.end());
        buffer.swap(grown);
    }
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
}

} // namespace zelvo
