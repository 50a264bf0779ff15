/*
 * Checks that shell_open starts a program and passes its parameters through unchanged. Each test
 * copies a recorder program into the scratch folder. It then launches that program through the
 * shell once per parameter text and compares the recorded command line with the quoted program
 * path, a space and the parameters converted to UTF-16. The second test points SYSTEMROOT at a
 * fake Windows folder, so that msi_runner_path resolves to the recorder and the installer-package
 * form of the call can be observed.
 */
#include "platform/os/process_launch.hpp"
#include "platform/win32/utf16.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long launch_and_record waits for the record file before it returns nullopt and the launch
// counts as failed.
constexpr auto launch_limit = 60s;

// The stand-in installer writes the command line it received next to itself; the test checks
// that the shell passed the parameters through unchanged.
class ShellOpenLaunch : public ::testing::Test {
protected:
    // A space in the folder: the shell quotes the program's path itself.
    void SetUp() override { scratch_ = test::make_scratch_folder(L"zelvo launch"); }
    // Removes the copied programs and their record files together with the folder.
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path place_recorder(const fs::path& path) {
        // The target folders, such as the updater folder or Windows\System32, do not exist yet
        // under the scratch folder, and copy_file needs its destination folder to exist.
        fs::create_directories(path.parent_path());
        fs::copy_file(test::test_program_folder() / L"record_command_line.exe", path);
        return path;
    }

    static std::optional<std::wstring> launch_and_record(const fs::path& program,
                                                         const std::string& file,
                                                         const std::string& parameters) {
        // The record path is the program path with ".cmdline" appended, for example
        // ...\Zelvo-1.3.0-installer.exe.cmdline.
        fs::path record = program;
        record += L".cmdline";
        // The same program is launched once per parameter text, so the previous record must be
        // deleted first; otherwise the wait would return the old command line at once.
        fs::remove(record);
        // The result of shell_open is not checked; the launch counts as successful only when the
        // recorder writes its file.
        shell_open(file, parameters);
        return test::wait_for_utf16_file(record, launch_limit);
    }

    fs::path scratch_;
};

TEST_F(ShellOpenLaunch, SetupProgramGetsItsPathQuotedAndTheParametersUnchanged) {
    const fs::path installer =
        place_recorder(scratch_ / L"Zelvo-1.3.0-updater-Ab3dE9" / L"Zelvo-1.3.0-installer.exe");
    // The texts cover empty quotes, embedded quotes, backslashes before quotes, a quoted folder
    // ending in a backslash, and a non-ASCII UTF-8 character.
    const std::vector<std::string> parameter_texts = {
        "/P /R /UPDATE /ARGS",
        R"(/P /R /UPDATE /ARGS "" plain "a b" "/flag" a\"b a\\\"b "C:\my dir\\")",
        "/S /R /UPDATE /ARGS --f\xC3\xBCr",
        "/UPDATE /ARGS --restarted",
    };
    for (const std::string& parameters : parameter_texts) {
        const auto recorded =
            launch_and_record(installer, *to_utf8(installer.wstring()), parameters);
        // ASSERT ends the test at the first failed launch, so the later texts do not each wait out
        // the full limit.
        ASSERT_TRUE(recorded.has_value()) << "the installer did not start for: " << parameters;
        // For "/UPDATE /ARGS --restarted" the expected record is the installer path in double
        // quotes, then a space, then exactly those parameters.
        EXPECT_EQ(*recorded, L"\"" + installer.wstring() + L"\" " + to_utf16(parameters));
    }
}

TEST_F(ShellOpenLaunch, WindowsInstallerFormReachesTheMsiRunnerOfSystemRoot) {
    const fs::path system_root = scratch_ / L"Windows";
    const fs::path runner = place_recorder(system_root / L"System32" / L"msiexec.exe");
    // The variable is restored when root leaves scope at the end of the test.
    const test::ScopedEnvironmentVariable root(L"SYSTEMROOT", system_root.wstring());
    // The runner path is SYSTEMROOT followed by System32\msiexec.exe, which is where the recorder
    // was placed.
    ASSERT_EQ(msi_runner_path(), *to_utf8(runner.wstring()));

    const std::string package = *to_utf8(
        (scratch_ / L"Zelvo-1.3.0-updater-x7Yz01" / L"Zelvo-1.3.0-installer.msi").wstring());
    // The package path is quoted and the text ends in a space, so each LAUNCHAPPARGS variant
    // follows directly.
    const std::string common = "/i \"" + package + "\" /passive /promptrestart AUTOLAUNCHAPP=True ";
    // The property values use doubled double quotes inside a quoted value; the recorder must
    // receive them without any change.
    const std::vector<std::string> parameter_texts = {
        common + R"(LAUNCHAPPARGS="")",
        common + R"(LAUNCHAPPARGS="plain")",
        common +
            R"(LAUNCHAPPARGS=""""" plain ""a b"" ""a""""b"" -key=value -key=""a b"" ""-flag with space""")",
    };
    for (const std::string& parameters : parameter_texts) {
        // The program started is the runner with "/i package", not the package itself.
        const auto recorded = launch_and_record(runner, msi_runner_path(), parameters);
        ASSERT_TRUE(recorded.has_value()) << "the runner did not start for: " << parameters;
        EXPECT_EQ(*recorded, L"\"" + runner.wstring() + L"\" " + to_utf16(parameters));
    }
}

} // namespace
} // namespace zelvo::win32
