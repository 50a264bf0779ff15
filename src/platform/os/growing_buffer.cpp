#include "platform/os/growing_buffer.hpp"

#include "platform/os/failed_allocation.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/mman.h>
#include <utility>

namespace zelvo {
namespace {

constexpr std::size_t huge_page_size = std::size_t{2} << 20;

std::size_t round_up_to_huge_page(std::size_t size) {
    return (size + huge_page_size - 1) & ~(huge_page_size - 1);
}

// A fresh anonymous mapping of `size` bytes (a multiple of the huge-page size) that starts on a
// huge-page boundary: a larger mapping with the unaligned ends given back. A mapping the system
// refuses is a failed allocation.
std::uint8_t* map_aligned(std::size_t size, int protection) {
    void* mapped =
        mmap(nullptr, size + huge_page_size, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        report_failed_allocation(size);
    }
    auto* const start = static_cast<std::uint8_t*>(mapped);
    auto* const aligned = reinterpret_cast<std::uint8_t*>(
        round_up_to_huge_page(reinterpret_cast<std::uintptr_t>(start)));
    if (aligned != start) {
        munmap(start, static_cast<std::size_t>(aligned - start));
    }
    const std::size_t tail = static_cast<std::size_t>(start + huge_page_size - aligned);
    if (tail != 0) {
        munmap(aligned + size, tail);
    }
    return aligned;
}

} // namespace

GrowingBuffer::~GrowingBuffer() {
    release();
}

GrowingBuffer::GrowingBuffer(GrowingBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

GrowingBuffer& GrowingBuffer::operator=(GrowingBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void GrowingBuffer::append(std::span<const std::uint8_t> chunk) {
    if (chunk.empty()) {
        return;
    }
    if (capacity_ - size_ < chunk.size()) {
        if (chunk.size() > std::numeric_limits<std::size_t>::max() / 2 - size_) {
            report_failed_allocation(chunk.size());
        }
        grow_to(round_up_to_huge_page(std::max(size_ + chunk.size(), 2 * capacity_)));
    }
    std::memcpy(data_ + size_, chunk.data(), chunk.size());
    size_ += chunk.size();
}

void GrowingBuffer::release() {
    if (data_ != nullptr) {
        munmap(data_, capacity_);
    }
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void GrowingBuffer::grow_to(std::size_t capacity) {
    if (data_ == nullptr) {
        data_ = map_aligned(capacity, PROT_READ | PROT_WRITE);
        capacity_ = capacity;
        // Advice only: where the kernel has no huge pages to give, the bytes get ordinary pages.
        madvise(data_, capacity_, MADV_HUGEPAGE);
        return;
    }
    // The kernel moves the page tables into the aligned place, huge pages whole, without copying
    // a byte; the place's own inaccessible pages are dropped. The mapping keeps its advice.
    std::uint8_t* const place = map_aligned(capacity, PROT_NONE);
    void* moved = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE | MREMAP_FIXED, place);
    if (moved == MAP_FAILED) {
        report_failed_allocation(capacity);
    }
    data_ = static_cast<std::uint8_t*>(moved);
    capacity_ = capacity;
}

} // namespace zelvo
