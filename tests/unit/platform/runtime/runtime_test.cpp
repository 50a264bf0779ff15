#include "platform/runtime/runtime.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>

namespace zelvo::runtime {
namespace {

TEST(Runtime, RunsSpawnedTasksWithFreshNonZeroIdentifiers) {
    auto runtime = Runtime::create(2);
    ASSERT_TRUE(runtime);
    std::atomic<int> runs = 0;
    const JoinHandle first = (*runtime)->spawn([&] { ++runs; });
    const JoinHandle second = (*runtime)->spawn([&] { ++runs; });
    first.join();
    second.join();
    EXPECT_EQ(runs, 2);
    EXPECT_NE(first.task_id(), 0u);
    EXPECT_NE(first.task_id(), second.task_id());
}

TEST(Runtime, ABlockedTaskDoesNotHoldUpTheOthers) {
    auto runtime = Runtime::create(2);
    ASSERT_TRUE(runtime);
    std::latch release_blocked(1);
    std::latch blocked_started(1);
    (*runtime)->spawn([&] {
        blocked_started.count_down();
        release_blocked.wait();
    });
    blocked_started.wait();
    bool other_ran = false;
    (*runtime)->spawn([&] { other_ran = true; }).join();
    EXPECT_TRUE(other_ran);
    release_blocked.count_down();
}

TEST(Runtime, DroppedHandleLeavesTheTaskRunning) {
    auto runtime = Runtime::create(1);
    ASSERT_TRUE(runtime);
    std::latch done(1);
    {
        (*runtime)->spawn([&] { done.count_down(); });
    }
    done.wait();
}

TEST(Runtime, SharedRuntimeIsCreatedOnceAndGuardRestoresTheCurrentOne) {
    auto shared = shared_runtime();
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared_runtime(), *shared);
    EXPECT_EQ(current_runtime(), nullptr);
    auto other = Runtime::create(1);
    ASSERT_TRUE(other);
    {
        CurrentRuntimeGuard outer(**shared);
        {
            CurrentRuntimeGuard inner(**other);
            EXPECT_EQ(current_runtime(), other->get());
        }
        EXPECT_EQ(current_runtime(), *shared);
    }
    EXPECT_EQ(current_runtime(), nullptr);
}

TEST(Runtime, WorkerThreadsSeeTheirRuntimeAsCurrent) {
    auto runtime = Runtime::create(1);
    ASSERT_TRUE(runtime);
    Runtime* seen = nullptr;
    (*runtime)->spawn([&] { seen = current_runtime(); }).join();
    EXPECT_EQ(seen, runtime->get());
}

} // namespace
} // namespace zelvo::runtime
