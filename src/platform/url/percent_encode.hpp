#pragma once

#include <string>
#include <string_view>

namespace zelvo::url::detail {

// The percent-encode sets of the URL parser. Each contains every byte above 0x7E, so encoding a
// UTF-8 text byte by byte encodes each non-ASCII code point as its UTF-8 bytes.
enum class EncodeSet : unsigned char {
    c0_control = 1 << 0,
    fragment = 1 << 1,
    query = 1 << 2,
    special_query = 1 << 3,
    path = 1 << 4,
    userinfo = 1 << 5,
};

bool in_encode_set(unsigned char byte, EncodeSet set);

// Appends `byte`, as "%XX" when it is in `set`.
void append_encoded(std::string& out, char byte, EncodeSet set);

// Appends every byte of `text`, encoding those in `set`.
void append_encoded(std::string& out, std::string_view text, EncodeSet set);

// Replaces each "%XX" with the byte it names; a '%' without two hex digits stays as it is.
std::string percent_decode(std::string_view text);

bool is_ascii_hex_digit(char c);
unsigned hex_digit_value(char c);

} // namespace zelvo::url::detail
