#include "platform/os/process_launch.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace zelvo::win32 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const wchar_t* package_key = L"Software\\ZelvoTestPackage";
constexpr auto install_limit = 180s;

std::optional<std::wstring> package_value(const wchar_t* name) {
    std::wstring value(1024, L'\0');
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, package_key, name, RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY,
                     nullptr, value.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(bytes / sizeof(wchar_t) - 1);
    return value;
}

// Runs a command line to its end; used to remove an installation that an earlier run left.
void run_to_end(std::wstring command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void forget_earlier_installation(const fs::path& package) {
    run_to_end(L"\"" + to_utf16(msi_runner_path()) + L"\" /x \"" + package.wstring() +
               L"\" /quiet");
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, package_key, KEY_WOW64_64KEY, 0);
}

fs::path program_files() {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(ExpandEnvironmentStringsW(L"%ProgramW6432%", folder.data(), folder.size()) - 1);
    return folder;
}

// Waits until the installation that was handed `run_marker` has recorded it, then checks what it
// installed.
void expect_installed_with(const std::wstring& run_marker) {
    const auto deadline = std::chrono::steady_clock::now() + install_limit;
    while (package_value(L"LaunchAppArgs") != run_marker &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(package_value(L"LaunchAppArgs"), run_marker);
    EXPECT_EQ(package_value(L"AutoLaunchApp"), L"True");
    EXPECT_TRUE(fs::exists(program_files() / L"ZelvoTestPackage" / L"payload.txt"));
}

TEST(WindowsInstaller, InstallsTheHandedOverPackagePassively) {
    const fs::path scratch = test::make_scratch_folder(L"zelvo-msi");
    const fs::path package = scratch / L"Zelvo-1.3.0-updater-Qw3rT7" / L"Zelvo-1.3.0-installer.msi";
    fs::create_directories(package.parent_path());
    fs::copy_file(test::test_program_folder() / L"test_package.msi", package);
    forget_earlier_installation(package);

    // A value that only this run hands over shows that this run's installation happened.
    const std::wstring run_marker = L"--run-" + std::to_wstring(GetTickCount64());
    const std::string parameters =
        "/i \"" + *to_utf8(package.wstring()) +
        "\" /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"" + *to_utf8(run_marker) +
        "\"";
    shell_open(msi_runner_path(), parameters);

    expect_installed_with(run_marker);
    std::error_code still_in_use;
    fs::remove_all(scratch, still_in_use);
}

// The whole hand-off: the probe writes the package into a new update folder of the temporary
// folder (a blank in its path) and hands it to the MSI runner with its own arguments.
TEST(WindowsInstaller, InstallsThePackageThatTheHandOffWrote) {
    const fs::path scratch = test::make_scratch_folder(L"zelvo msi hand-off");
    const test::ScopedEnvironmentVariable tmp(L"TMP", scratch.wstring());
    const test::ScopedEnvironmentVariable temp(L"TEMP", scratch.wstring());
    const fs::path built_package = test::test_program_folder() / L"test_package.msi";
    const test::ScopedEnvironmentVariable package(L"ZELVO_HAND_OFF_PACKAGE",
                                                  built_package.wstring());
    forget_earlier_installation(built_package);

    const std::wstring run_marker = L"--run-" + std::to_wstring(GetTickCount64());
    const fs::path probe = test::test_program_folder() / L"hand_off_probe.exe";
    EXPECT_EQ(test::run_command_line(L"\"" + probe.wstring() + L"\" " + run_marker, 60s), 0u);

    expect_installed_with(run_marker);
    // Windows Installer keeps files of its own in the temporary folder too.
    const std::wregex update_folder(L"Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}");
    std::vector<fs::path> written;
    for (const auto& folder : fs::directory_iterator(scratch)) {
        if (std::regex_match(folder.path().filename().wstring(), update_folder)) {
            written.push_back(folder.path() / L"Zelvo-1.3.0-installer.msi");
        }
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(fs::exists(written.front()));
    std::error_code still_in_use;
    fs::remove_all(scratch, still_in_use);
}

} // namespace
} // namespace zelvo::win32
