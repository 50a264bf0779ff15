#pragma once

#include <string_view>

namespace zelvo::win32 {

// Hands `file` with its `parameters` to the Windows shell with the verb "open": no owner window,
// no working folder, shown normally (SW_SHOW). The shell's answer is not examined.
void shell_open(std::string_view file, std::string_view parameters);

// The same with zero-terminated UTF-16 texts; `parameters` may be null.
void shell_open(const wchar_t* file, const wchar_t* parameters);

} // namespace zelvo::win32
