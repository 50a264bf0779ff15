#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvo::url::detail {

inline constexpr std::string_view file_scheme = "file";

// ftp, file, http, https, ws and wss.
bool is_special_scheme(std::string_view scheme);

// 21, 80, 443 for the special schemes that have one; absent otherwise.
std::optional<std::uint16_t> default_port(std::string_view scheme);

} // namespace zelvo::url::detail
