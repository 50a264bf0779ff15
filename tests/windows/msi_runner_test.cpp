/*
 * Checks msi_runner_path under varied SYSTEMROOT values. A set, valid value gets
 * System32\msiexec.exe appended after a backslash, even when the value already ends in one. An
 * unset value, or one holding an unpaired surrogate, gives the bare msiexec.exe.
 */
#include "platform/os/process_launch.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

struct RunnerCase {
    std::optional<std::wstring> system_root;
    std::string runner;
};

TEST(MsiRunnerPath, FromSystemRootWhenSetAndValidUnicode) {
    const std::wstring unpaired(1, static_cast<wchar_t>(0xD800));
    const std::vector<RunnerCase> cases = {
        {L"C:\\Windows", "C:\\Windows\\System32\\msiexec.exe"},
        {L"C:\\Windows\\", "C:\\Windows\\\\System32\\msiexec.exe"},
        {L"D:\\Syst\u00E8me", "D:\\Syst\xC3\xA8me\\System32\\msiexec.exe"},
        {std::nullopt, "msiexec.exe"},
        {L"C:\\Win" + unpaired, "msiexec.exe"},
    };
    for (const RunnerCase& c : cases) {
        const test::ScopedEnvironmentVariable system_root(L"SYSTEMROOT", c.system_root);
        EXPECT_EQ(msi_runner_path(), c.runner);
    }
}

} // namespace
} // namespace zelvo::win32
