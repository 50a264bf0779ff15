#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo {

// A byte buffer that may grow to hundreds of MiB without ever copying what it holds. The bytes
// live in one anonymous mapping, aligned to and marked for transparent huge pages, so that first
// touching them costs one page fault per 2 MiB instead of one per 4 KiB. When the mapping is
// full, its capacity doubles: the kernel moves the mapping's pages into a larger one instead of
// copying them. Capacity that holds no bytes yet is address space only, never touched, so the
// memory in use stays the size of the bytes rounded up to 2 MiB.
class GrowingBuffer {
public:
    GrowingBuffer() = default;
    ~GrowingBuffer();
    GrowingBuffer(GrowingBuffer&& other) noexcept;
    GrowingBuffer& operator=(GrowingBuffer&& other) noexcept;
    GrowingBuffer(const GrowingBuffer&) = delete;
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;

    // Appends the chunk. When the system has no memory left to grow into, the failed allocation
    // is reported and the process ends, as with every other allocation of the program.
    void append(std::span<const std::uint8_t> chunk);

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

private:
    void grow_to(std::size_t capacity);
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace zelvo
