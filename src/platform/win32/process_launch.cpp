// The Windows side of platform/os/process_launch.hpp: the shell's "open" verb and the MSI runner
// below the Windows folder.
#include "platform/win32/process_launch.hpp"

#include "platform/os/process_launch.hpp"
#include "platform/win32/environment.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

namespace zelvo {
namespace win32 {
namespace {

// A wide literal, so it goes straight to ShellExecuteW.
constexpr const wchar_t* open_verb = L"open";

} // namespace

void shell_execute_open(const wchar_t* file, const wchar_t* parameters) {
    ShellExecuteW(nullptr, open_verb, file, parameters, nullptr, SW_SHOW);
}

} // namespace win32

// Converts the UTF-8 texts to UTF-16 and keeps them in locals so the pointers stay valid for the
// whole shell call; an empty parameters text is passed as "", never null.
void shell_open(const std::string& file, std::string_view parameters) {
    const std::wstring wide_file = win32::to_utf16(file);
    const std::wstring wide_parameters = win32::to_utf16(parameters);
    win32::shell_execute_open(wide_file.c_str(), wide_parameters.c_str());
}

std::string msi_runner_path() {
    const std::optional<std::wstring> system_root =
        win32::environment_variable(win32::to_utf16(system_root_variable).c_str());
    if (!system_root) {
        return std::string(msi_runner_name);
    }
    std::optional<std::string> root = win32::to_utf8(*system_root);
    if (!root) {
        return std::string(msi_runner_name);
    }
    return *std::move(root) + std::string(msi_runner_below_system_root);
}

} // namespace zelvo
