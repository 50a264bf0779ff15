#pragma once

#include <string>
#include <string_view>

namespace zelvo::url::detail {

bool is_valid_utf8(std::string_view bytes);

// Decodes `bytes` as UTF-8 and encodes the result again, each ill-formed sequence replaced by
// U+FFFD the way the UTF-8 decoder of the Encoding Standard replaces it.
std::string repair_utf8(std::string_view bytes);

} // namespace zelvo::url::detail
