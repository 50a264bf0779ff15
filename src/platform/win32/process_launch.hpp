#pragma once

namespace zelvo::win32 {

// Hands `file` with its `parameters` to the Windows shell with the verb "open": no owner window,
// no working folder, shown normally (SW_SHOW). The shell's answer is not examined. The texts are
// zero-terminated UTF-16; `parameters` may be null.
void shell_execute_open(const wchar_t* file, const wchar_t* parameters);

} // namespace zelvo::win32
