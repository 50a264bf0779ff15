#include "platform/os/growing_buffer.hpp"

#include <gtest/gtest.h>
#include <span>
#include <utility>
#include <vector>

namespace zelvo {
namespace {

std::vector<std::uint8_t> contents(const GrowingBuffer& buffer) {
    return {buffer.begin(), buffer.end()};
}

// Chunks of every size, small and past the huge-page size, come out in arrival order while the
// buffer grows many times over.
TEST(GrowingBuffer, KeepsChunksInArrivalOrder) {
    std::vector<std::uint8_t> expected;
    GrowingBuffer package;
    std::uint8_t next = 0;
    for (const std::size_t size : {0UL, 1UL, 16384UL, 3UL, 5UL << 20, 16384UL, 0UL, 9UL << 20, 7UL,
                                   (2UL << 20) - 1, 1UL, 33UL << 20, 16384UL}) {
        std::vector<std::uint8_t> chunk(size);
        for (auto& byte : chunk) {
            byte = next++;
        }
        package.append(chunk);
        expected.insert(expected.end(), chunk.begin(), chunk.end());
        ASSERT_EQ(package.size(), expected.size()) << "after a chunk of " << size;
        ASSERT_EQ(contents(package), expected) << "after a chunk of " << size;
    }
}

TEST(GrowingBuffer, StartsEmpty) {
    const GrowingBuffer package;
    EXPECT_TRUE(package.empty());
    EXPECT_EQ(package.size(), 0U);
    EXPECT_EQ(package.begin(), package.end());
}

// A move hands the bytes over; the buffer moved from is empty and can grow again.
TEST(GrowingBuffer, MovesItsBytes) {
    GrowingBuffer first;
    first.append(std::vector<std::uint8_t>(3UL << 20, 0x5A));
    GrowingBuffer second = std::move(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(contents(second), std::vector<std::uint8_t>(3UL << 20, 0x5A));

    first.append(std::vector<std::uint8_t>{1, 2, 3});
    second = std::move(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(contents(second), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Room the system cannot give (a quarter of the 64-bit address space, far beyond what the machine
// can map) is a failed allocation: the report with its size, then the end of the process, never an
// exception that would unwind through its callers. The chunk's bytes are never read.
TEST(GrowingBuffer, ReportsRoomItCannotHaveAsAFailedAllocation) {
    const std::uint8_t byte = 0;
    const std::span<const std::uint8_t> unmappable(&byte, std::size_t{1} << 62);
    EXPECT_DEATH(
        {
            GrowingBuffer package;
            package.append(unmappable);
        },
        "^failed to allocate 4611686018427387904 bytes of memory\n$");
}

} // namespace
} // namespace zelvo
