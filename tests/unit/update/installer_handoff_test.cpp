/*
 * Tests launch_installer from start to end. A forked child runs it on a package that holds a shell
 * script standing in for the setup program, and the script records its arguments. The parent waits
 * for the child and everything the child started, then checks the exit status, that the record's
 * before-exit hook ran, the update folder's name and the recorded arguments.
 */
#include "installer_test_support.hpp"
#include "update/installer/installer_launch.hpp"

#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Records its arguments, NUL-separated, next to itself.
constexpr const char* recording_setup_program = R"(#!/bin/sh
out="$(dirname "$0")/recorded-arguments"
printf '%s\0' "$@" > "$out.partial" && mv "$out.partial" "$out"
)";

// This stays -1 when the pipe cannot be made or the child does not end through exit.
struct HandOff {
    int exit_status = -1;
};

class InstallerHandoffTest : public test::TemporaryFolderTest {
protected:
    // The input folder holds the files to be zipped into a package.
    InstallerHandoffTest() { fs::create_directories(input()); }

    // The marker lives in the scratch folder, apart from the folder the update is placed in.
    fs::path hook_marker() const { return scratch() / "hook-ran"; }

    ReleaseRecord record_with_hook() const {
        ReleaseRecord record = test::sample_release_record();
        const fs::path marker = hook_marker();
        // The lambda captures the path by value, so it stays valid after this function returns.
        record.before_exit_hook = [marker] { test::write_file(marker, "ran"); };
        return record;
    }

    // Runs the hand-off in a child process and waits until the child and everything it started
    // have ended: they all hold the write end of a pipe, whose read end then reports its end.
    HandOff hand_off(const ReleaseRecord& record, const std::vector<std::uint8_t>& package) {
        // The write end is inherited by the child and by every process it starts; reading to end
        // of file on the read end waits for all of them.
        int ends[2];
        if (::pipe(ends) != 0) {
            return {};
        }
        const pid_t child = ::fork();
        // The child keeps only the write end. It closes the read end so that the read end's end of
        // file depends only on writers.
        if (child == 0) {
            ::close(ends[0]);
            // The tests expect exit status 0, so a successful launch ends the child itself. If
            // launch_installer returns, the child exits with 3 instead.
            launch_installer(record, package);
            ::_exit(3);
        }
        ::close(ends[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        char byte;
        // This wait makes sure the setup script has ended, so its recorded-arguments file is
        // complete. The script writes a partial file and renames it, so the file never appears
        // half-written.
        while (::read(ends[0], &byte, 1) > 0) {
        }
        ::close(ends[0]);
        return HandOff{WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
};

// Each NUL ends one part, so an empty argument gives an empty part and any text after the last NUL
// is dropped.
Texts split_at_nul(const std::string& text) {
    Texts parts;
    std::string current;
    for (const char c : text) {
        if (c == '\0') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return parts;
}

TEST_F(InstallerHandoffTest, StartsTheZippedSetupProgramWithItsArgumentsAndExitsWithZero) {
    test::write_file(input() / "setup.exe", recording_setup_program, 0755);
    // "-0" stores the entry uncompressed, because a compressed installer is rejected as an archive
    // failure.
    const auto package = test::zip_with_tool(input(), {"-0"}, {"setup.exe"});
    ReleaseRecord record = record_with_hook();
    const Texts launch_arguments = {"plain", "a b",          "",         "/flag",
                                    "a\"b",  "C:\\my dir\\", "tab\there"};
    // The first launch argument is not passed on. The rest, including the empty one, quotes, a
    // trailing backslash and a tab, must reach the script exactly as given after the command line
    // is quoted and parsed again.
    record.launch_arguments = {"/opt/zelvo/zelvo"};
    record.launch_arguments.insert(record.launch_arguments.end(), launch_arguments.begin(),
                                   launch_arguments.end());
    record.installer_arguments = {"/NCRC"};

    const HandOff result = hand_off(record, package);

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(test::read_file(hook_marker()), "ran");
    const fs::path folder = only_update_folder();
    // The update folder is named after the record's product and version, followed by six letters
    // or digits.
    EXPECT_TRUE(std::regex_match(folder.filename().string(),
                                 std::regex("Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}")));
    EXPECT_TRUE(fs::exists(folder / "setup.exe"));
    Texts expected = {"/P", "/R", "/UPDATE", "/ARGS"};
    expected.insert(expected.end(), launch_arguments.begin(), launch_arguments.end());
    expected.push_back("/NCRC");
    EXPECT_EQ(split_at_nul(test::read_file(folder / "recorded-arguments")), expected);
}

TEST_F(InstallerHandoffTest, StartsASetupProgramZippedWithoutUnixModes) {
    test::write_file(input() / "setup.exe", recording_setup_program, 0644);
    // Even with mode 0644 and Unix modes stripped from the archive, the extracted script can still
    // be started.
    const auto package =
        test::without_unix_modes(test::zip_with_tool(input(), {"-0"}, {"setup.exe"}));
    ReleaseRecord record = record_with_hook();
    record.launch_arguments = {"/opt/zelvo/zelvo", "--restarted", "a b"};

    const HandOff result = hand_off(record, package);

    EXPECT_EQ(result.exit_status, 0);
    const Texts expected = {"/P", "/R", "/UPDATE", "/ARGS", "--restarted", "a b"};
    EXPECT_EQ(split_at_nul(test::read_file(only_update_folder() / "recorded-arguments")), expected);
}

TEST_F(InstallerHandoffTest, ALaunchThatFailsStillExitsWithZeroAndLeavesTheInstaller) {
    // These bytes are judged a setup program but cannot run. The launch fails, yet the child still
    // exits with 0 after the hook has run.
    const std::vector<std::uint8_t> package = {0x4D, 0x5A, 0x90, 0x00};

    const HandOff result = hand_off(record_with_hook(), package);

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(fs::exists(hook_marker()));
    // The installer is left in place under its fixed name.
    EXPECT_EQ(test::read_bytes(only_update_folder() / "Zelvo-1.3.0-installer.exe"), package);
}

TEST_F(InstallerHandoffTest, AFailureReturnsBeforeTheHookRuns) {
    // The upper-case extension is not taken as an installer, so placement fails.
    test::write_file(input() / "setup.EXE", "x");
    const auto package = test::zip_with_tool(input(), {"-0"}, {"setup.EXE"});

    // It runs in this process, because the failure returns before any launch.
    const UpdateError error = launch_installer(record_with_hook(), package);

    EXPECT_EQ(error.kind(), UpdateErrorKind::archive_lacks_binary);
    EXPECT_FALSE(fs::exists(hook_marker()));
    // The entry extracted from the archive stays in the update folder.
    EXPECT_TRUE(fs::exists(only_update_folder() / "setup.EXE"));
}

} // namespace
} // namespace zelvo::update
