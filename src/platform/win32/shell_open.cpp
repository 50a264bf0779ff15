/*
 * Opens a file or program through the Windows shell; the UTF-8 overload converts both texts and
 * calls the wide one.
 */
#include "platform/win32/shell_open.hpp"

#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

#include <string>

namespace zelvo::win32 {
namespace {

constexpr const wchar_t* open_verb = L"open";

} // namespace

void shell_open(std::string_view file, std::string_view parameters) {
    const std::wstring wide_file = to_utf16(file);
    const std::wstring wide_parameters = to_utf16(parameters);
    // The wide strings live until the call returns; empty parameters arrive as "", not null.
    shell_open(wide_file.c_str(), wide_parameters.c_str());
}

void shell_open(const wchar_t* file, const wchar_t* parameters) {
    ShellExecuteW(nullptr, open_verb, file, parameters, nullptr, SW_SHOW);
}

} // namespace zelvo::win32
