#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text: each maximal ill-formed subsequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

} // namespace zelvo
