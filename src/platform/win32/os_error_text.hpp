#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::win32 {

// UTF-16 units of the buffer that receives a system message.
inline constexpr std::size_t message_buffer_units = 2048;

// The system's message for a Windows error code in the system's language, without its trailing
// blanks and line breaks. Codes with FACILITY_NT_BIT come from NTDLL.DLL's message table. When
// there is no message, a text that says why: "OS Error 5 (FormatMessageW() returned error 317)".
std::string system_error_message(int code);

// The message of `code` followed by " (os error N)", the text of an input/output error that
// carries an operating-system error code.
std::string describe_os_error(int code);

// The message text from the UTF-16 units that FormatMessageW wrote for `code`: trailing blanks,
// tabs, line feeds, form feeds and carriage returns removed, then UTF-8; when the units are not
// valid UTF-16, "OS Error N (FormatMessageW() returned invalid UTF-16)".
std::string message_from_utf16(int code, std::wstring_view written);

} // namespace zelvo::win32
