/*
 * Runs the hand-off probe with a scratch folder as the temporary folder and the
 * command-line-recording program as the package. It then checks that exactly one update folder,
 * ending in six random letters or digits, was created. It also checks that the installer in that
 * folder was started with the passive-mode flags followed by the probe's own arguments, quoted as
 * they were given.
 */
#include "platform/win32/utf16.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Bounds both the probe's run and the wait for the installer's recording.
constexpr auto launch_limit = 60s;

std::vector<fs::path> folder_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    return entries;
}

// The probe hands the stand-in installer over as a package written whole; the temporary folder
// is a scratch folder of the test's own (a blank in it, which the shell's quoting must carry).
TEST(HandOff, WritesTheSetupProgramIntoANewUpdateFolderAndStartsItWithTheLaunchArguments) {
    const fs::path scratch = test::make_scratch_folder(L"zelvo hand-off");
    const test::ScopedEnvironmentVariable tmp(L"TMP", scratch.wstring());
    const test::ScopedEnvironmentVariable temp(L"TEMP", scratch.wstring());
    const test::ScopedEnvironmentVariable package(
        L"ZELVO_HAND_OFF_PACKAGE",
        (test::test_program_folder() / L"record_command_line.exe").wstring());
    const fs::path probe = test::test_program_folder() / L"hand_off_probe.exe";

    // The arguments hold a blank and a non-ASCII character, so quoting and encoding must survive
    // both the probe's parsing and the installer's command line.
    const auto status = test::run_command_line(
        L"\"" + probe.wstring() + L"\" --restarted \"a b\" \"zelvo \u00FC\"", launch_limit);

    EXPECT_EQ(status, 0u);
    const std::vector<fs::path> folders = folder_entries(scratch);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(std::regex_match(*to_utf8(folders.front().filename().wstring()),
                                 std::regex("Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}")));
    const fs::path installer = folders.front() / L"Zelvo-1.3.0-installer.exe";
    const auto recorded =
        test::wait_for_utf16_file(installer.wstring() + L".cmdline", launch_limit);
    ASSERT_TRUE(recorded.has_value()) << "the installer did not start";
    EXPECT_EQ(*recorded, L"\"" + installer.wstring() +
                             L"\" /P /R /UPDATE /ARGS --restarted \"a b\" \"zelvo \u00FC\"");
    // remove_all takes an error code so that a file still held open by the started installer does
    // not fail the test.
    std::error_code still_in_use;
    fs::remove_all(scratch, still_in_use);
}

} // namespace
} // namespace zelvo::win32
