/*
 * Checks start_update_task against a release fixture that serves one signed package and a manifest
 * offering version 1.3.0, with dialogs answered by ScriptedDialogs. The tests show that the hook
 * returns at once and that its task asks its question later, on another thread. They also show
 * that the runtime current on the caller's thread is the same after the call.
 */
#include "platform/runtime/runtime.hpp"
#include "shell/startup_hook.hpp"
#include "unit/update/task_harness.hpp"

#include <latch>

namespace zelvo {
namespace {

using zelvo::test::ScriptedDialogs;
using zelvo::test::TaskShell;

class StartupHook : public zelvo::test::ReleaseFixture {
protected:
    void SetUp() override {
        ReleaseFixture::SetUp();
        const auto [file, signature] = signed_file("package.zip", "PK\x03\x04");
        write_routes({manifest_route("1.3.0", url_of("/packages/Zelvo-1.3.0.zip"), signature)});
    }
};

TEST_F(StartupHook, ReturnsWithoutWaitingAndTheTaskRunsDetachedOnAWorker) {
    // The question is answered only once the hook has returned: a hook that waited for its task
    // would never return.
    std::latch hook_returned(1);
    // asked lets the test wait until the dialog has started, so dialogs is read only after that.
    std::latch asked(1);
    auto dialogs = std::make_shared<ScriptedDialogs>(
        std::vector<ScriptedDialogs::Answer>{{zelvo::test::result_cancel()}}, [&] {
            hook_returned.wait();
            asked.count_down();
        });
    TaskShell shell(endpoint(), dialogs);

    EXPECT_TRUE(start_update_task(shell.handle));
    hook_returned.count_down();

    asked.wait();
    ASSERT_EQ(dialogs->shown().size(), 1U);
    EXPECT_EQ(dialogs->shown()[0].title, "Update available");
}

TEST_F(StartupHook, RestoresTheRuntimeThatWasCurrentAndWorksWithAnExistingSharedOne) {
    ASSERT_TRUE(runtime::shared_runtime()) << "the shared runtime exists before the hook";
    auto own = runtime::Runtime::create(1);
    ASSERT_TRUE(own);
    // Makes own the current runtime on this thread for the rest of the test.
    const runtime::CurrentRuntimeGuard current(**own);
    std::latch asked(1);
    auto dialogs = std::make_shared<ScriptedDialogs>(
        std::vector<ScriptedDialogs::Answer>{{zelvo::test::result_cancel()}},
        [&] { asked.count_down(); });
    TaskShell shell(endpoint(), dialogs);

    EXPECT_TRUE(start_update_task(shell.handle));

    EXPECT_EQ(runtime::current_runtime(), own->get());
    // Waits for the question, so the task has reached the dialog before shell and dialogs go away.
    asked.wait();
}

} // namespace
} // namespace zelvo
