/*
 * Builds the MSI runner's path from SYSTEMROOT, falling back to the bare program name when the
 * variable is unset or does not convert to UTF-8.
 */
#include "platform/os/process_launch.hpp"
#include "platform/win32/environment.hpp"
#include "platform/win32/utf16.hpp"

#include <string_view>

namespace zelvo {
namespace {

constexpr const wchar_t* system_root_variable = L"SYSTEMROOT";
constexpr std::string_view msi_runner_in_system_root = "\\System32\\msiexec.exe";
constexpr std::string_view msi_runner_name = "msiexec.exe";

} // namespace

std::string msi_runner_path() {
    const std::optional<std::wstring> system_root =
        win32::environment_variable(system_root_variable);
    if (!system_root) {
        return std::string(msi_runner_name);
    }
    std::optional<std::string> root = win32::to_utf8(*system_root);
    if (!root) {
        return std::string(msi_runner_name);
    }
    // The suffix starts with a backslash, so a root of C:\Windows gives
    // C:\Windows\System32\msiexec.exe.
    return *std::move(root) + std::string(msi_runner_in_system_root);
}

} // namespace zelvo
