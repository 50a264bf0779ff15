#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::win32 {

// UTF-8 text as UTF-16 for the Windows API (`c_str()` gives the zero-terminated form). Bytes
// that are not UTF-8 become U+FFFD.
std::wstring to_utf16(std::string_view text);

// UTF-16 text from the Windows API as UTF-8; nothing when it holds an unpaired surrogate.
std::optional<std::string> to_utf8(std::wstring_view text);

// UTF-16 text from the Windows API as UTF-8, each unpaired surrogate replaced by U+FFFD.
std::string to_utf8_lossy(std::wstring_view text);

} // namespace zelvo::win32
