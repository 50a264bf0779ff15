#pragma once

#include <string_view>

namespace zelvo {

// Whether the whole text matches the pattern, where "*" stands for any run of bytes (the empty
// one included) and "?" for any one byte; every other byte stands for itself.
bool wildcard_match(std::string_view pattern, std::string_view text);

} // namespace zelvo
