/*
 * Checks that report_failed_allocation prints exactly its one-line message with the size, then
 * ends the process.
 */
#include "platform/os/failed_allocation.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(FailedAllocation, WritesTheSizeAndAborts) {
    EXPECT_DEATH(report_failed_allocation(123456789),
                 "^failed to allocate 123456789 bytes of memory\n$");
}

} // namespace
} // namespace zelvo
