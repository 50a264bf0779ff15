#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Whether the character is written as it is in a failure text. Not printable: the general
// categories Cc, Cf, Cs, Co, Cn, Zl and Zp, and Zs other than the space U+0020.
bool is_printable(char32_t character);

// Appends the character as UTF-8 when it is printable, else as "\u{" + its code point in lower-case
// hexadecimal + "}".
void append_escaped_character(std::string& out, char32_t character);

// Which characters a quoted text writes as \u{hex}.
enum class EscapedCharacters {
    controls,      // general category Cc only
    not_printable, // every character that is_printable refuses
};

// Appends the text between double quotes: the quote and the backslash behind a backslash, tab,
// CR and LF as \t, \r and \n, the `escaped` characters as \u{hex}. Bytes that are not UTF-8 are
// kept as they are.
void append_quoted(std::string& out, std::string_view text, EscapedCharacters escaped);

} // namespace zelvo
