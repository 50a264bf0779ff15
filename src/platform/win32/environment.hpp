#pragma once

#include <optional>
#include <string>

namespace zelvo::win32 {

// The value of an environment variable of this process; nothing when it is not set.
std::optional<std::wstring> environment_variable(const wchar_t* name);

} // namespace zelvo::win32
