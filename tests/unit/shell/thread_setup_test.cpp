#include "shell/context_thread.hpp"
#include "shell/thread_setup.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(FailedAllocation, WritesTheSizeAndAborts) {
    EXPECT_DEATH(report_failed_allocation(123456789),
                 "^failed to allocate 123456789 bytes of memory\n$");
}

TEST(ContextThread, BuildsTheContextOnItsOwnThread) {
    auto thread = start_context_thread(CompiledAssets{});
    ASSERT_TRUE(thread);
    const auto context = std::move(*thread).join();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->settings.app_id, "com.zelvoworks.app");
    EXPECT_EQ(context_thread_name.size(), 32U);
}

} // namespace
} // namespace zelvo
