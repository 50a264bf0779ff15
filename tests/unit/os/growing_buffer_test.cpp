#include "platform/os/growing_buffer.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// Chunks of every size, small and past the huge-page size, come out in arrival order.
TEST(GrowingBuffer, KeepsChunksInArrivalOrder) {
    std::vector<std::uint8_t> expected;
    std::vector<std::uint8_t> package;
    std::uint8_t next = 0;
    for (const std::size_t size :
         {0UL, 1UL, 16384UL, 3UL, 5UL << 20, 16384UL, 0UL, 9UL << 20, 7UL}) {
        std::vector<std::uint8_t> chunk(size);
        for (auto& byte : chunk) {
            byte = next++;
        }
        append_growing(package, chunk);
        expected.insert(expected.end(), chunk.begin(), chunk.end());
        ASSERT_EQ(package, expected) << "after a chunk of " << size;
    }
}

} // namespace
} // namespace zelvo
