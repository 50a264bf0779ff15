#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The UTF-8 character that starts at `at` and how many bytes it takes. A malformed sequence is
// no character (std::nullopt) of the length of its maximal ill-formed prefix, at least one byte,
// as the UTF-8 decoder of the Encoding Standard steps over it.
struct Utf8Step {
    std::optional<char32_t> character;
    std::size_t length;
};
Utf8Step next_utf8_character(std::string_view text, std::size_t at);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text: each maximal ill-formed subsequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t character);

} // namespace zelvo
