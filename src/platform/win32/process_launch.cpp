#include "platform/win32/process_launch.hpp"

#include "platform/os/process_launch.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

namespace zelvo {
namespace win32 {
namespace {

constexpr const wchar_t* open_verb = L"open";

} // namespace

void shell_execute_open(const wchar_t* file, const wchar_t* parameters) {
    ShellExecuteW(nullptr, open_verb, file, parameters, nullptr, SW_SHOW);
}

} // namespace win32

void shell_open(const std::string& file, std::string_view parameters) {
    const std::wstring wide_file = win32::to_utf16(file);
    const std::wstring wide_parameters = win32::to_utf16(parameters);
    win32::shell_execute_open(wide_file.c_str(), wide_parameters.c_str());
}

} // namespace zelvo
