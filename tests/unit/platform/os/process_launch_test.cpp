/*
 * Checks how msi_runner_path builds the msiexec path from SYSTEMROOT, restoring the variable
 * afterwards so other tests see it unchanged.
 */
#include "platform/os/process_launch.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zelvo {
namespace {

// Restores SYSTEMROOT when the test ends.
class SystemRootTest : public ::testing::Test {
protected:
    // Captured before the test body changes the variable. An unset variable leaves saved_ empty,
    // so the destructor unsets it again.
    SystemRootTest() {
        if (const char* value = std::getenv("SYSTEMROOT")) {
            saved_ = value;
        }
    }
    ~SystemRootTest() override {
        if (saved_) {
            ::setenv("SYSTEMROOT", saved_->c_str(), 1);
        } else {
            ::unsetenv("SYSTEMROOT");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(SystemRootTest, MsiRunnerFollowsSystemRoot) {
    ::setenv("SYSTEMROOT", "C:\\Windows", 1);
    EXPECT_EQ(msi_runner_path(), "C:\\Windows\\System32\\msiexec.exe");
    ::setenv("SYSTEMROOT", "D:\\Win\\", 1);
    // A trailing backslash is not trimmed, so the joined path holds two.
    EXPECT_EQ(msi_runner_path(), "D:\\Win\\\\System32\\msiexec.exe");
    ::setenv("SYSTEMROOT", "C:\\Bad\xFF", 1);
    // A value that is not valid UTF-8 is ignored, as though the variable were unset.
    EXPECT_EQ(msi_runner_path(), "msiexec.exe");
    ::unsetenv("SYSTEMROOT");
    EXPECT_EQ(msi_runner_path(), "msiexec.exe");
}

} // namespace
} // namespace zelvo
