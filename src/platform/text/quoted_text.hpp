#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Whether the character is of the general category Cc: the C0 controls, DEL and the C1 controls.
bool is_control_character(char32_t character);

// Appends the text between double quotes: the quote and the backslash behind a backslash, tab,
// CR and LF as \t, \r and \n, every other character for which `is_escaped` holds as \u{hex}.
// Bytes that are not UTF-8 are kept as they are.
void append_quoted_text(std::string& out, std::string_view text, bool (*is_escaped)(char32_t));

// Appends "\u{" + the code point in lower-case hexadecimal + "}".
void append_code_point_escape(std::string& out, char32_t character);

} // namespace zelvo
