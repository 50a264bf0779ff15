/*
 * Turns Windows error codes into message text: system_error_message has FormatMessageW fill a
 * fixed buffer, and message_from_utf16 trims it and converts it to UTF-8; describe_os_error
 * appends the code. A failure at either step gives a text naming the code, never an empty result.
 */
#include "platform/win32/os_error_text.hpp"

#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

#include <array>
#include <fmt/format.h>

namespace zelvo::win32 {
namespace {

constexpr std::string_view os_error_template = "{} (os error {})";
constexpr std::string_view no_message_template = "OS Error {} (FormatMessageW() returned error {})";
constexpr std::string_view invalid_message_template =
    "OS Error {} (FormatMessageW() returned invalid UTF-16)";
constexpr const wchar_t* nt_message_module = L"NTDLL.DLL";
constexpr std::wstring_view trailing_blanks = L" \t\n\f\r";

} // namespace

std::string system_error_message(int code) {
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD message_id = static_cast<DWORD>(code);
    HMODULE module = nullptr;
    if ((message_id & FACILITY_NT_BIT) != 0) {
        // NTSTATUS codes wrapped as HRESULTs have their texts in NTDLL's message table. NTDLL is
        // loaded in every process; should it not be found, the system table is asked as is.
        module = GetModuleHandleW(nt_message_module);
        if (module != nullptr) {
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
            // The module's table is asked with the bit cleared; when the module lookup fails, the
            // code and flags stay as they were.
            message_id &= ~static_cast<DWORD>(FACILITY_NT_BIT);
        }
    }
    std::array<wchar_t, message_buffer_units> buffer{};
    const DWORD written = FormatMessageW(flags, module, message_id, 0, buffer.data(),
                                         static_cast<DWORD>(buffer.size()), nullptr);
    if (written == 0) {
        // Read at once, before anything else can overwrite the thread's last error.
        const DWORD format_error = GetLastError();
        return fmt::format(no_message_template, code, format_error);
    }
    return message_from_utf16(code, std::wstring_view(buffer.data(), written));
}

std::string describe_os_error(int code) {
    return fmt::format(os_error_template, system_error_message(code), code);
}

std::string message_from_utf16(int code, std::wstring_view written) {
    // Example: "Access is denied.\r\n" is cut after the '.', and a text of blanks only gives npos
    // and so an empty message.
    const std::size_t end = written.find_last_not_of(trailing_blanks);
    const std::wstring_view message =
        end == std::wstring_view::npos ? std::wstring_view() : written.substr(0, end + 1);
    std::optional<std::string> text = to_utf8(message);
    if (!text) {
        return fmt::format(invalid_message_template, code);
    }
    return *std::move(text);
}

} // namespace zelvo::win32
