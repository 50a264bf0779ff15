/*
 * Sorts characters into printable or not by their ICU general category and builds escaping on
 * that: printable characters are written as UTF-8, the rest as code point escapes, and quoting
 * hands one of two predicates to the shared quoting routine.
 */
#include "platform/text/character_escape.hpp"

#include "platform/text/quoted_text.hpp"
#include "platform/text/utf8.hpp"

#include <unicode/uchar.h>
#include <utility>

namespace zelvo {
namespace {

constexpr char32_t space_character = U' ';

// Negates is_printable as a plain function, so it can be passed where a function pointer is
// expected.
bool is_not_printable(char32_t character) {
    return !is_printable(character);
}

} // namespace

bool is_printable(char32_t character) {
    // U+0020 is a space separator, which the switch refuses, so it is let through first.
    if (character == space_character) {
        return true;
    }
    switch (u_charType(static_cast<UChar32>(character))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
        return false;
    default:
        return true;
    }
}

void append_escaped_character(std::string& out, char32_t character) {
    if (!is_printable(character)) {
        append_code_point_escape(out, character);
        return;
    }
    append_utf8(out, character);
}

void append_quoted(std::string& out, std::string_view text, EscapedCharacters escaped) {
    switch (escaped) {
    case EscapedCharacters::controls:
        append_quoted_text(out, text, is_control_character);
        return;
    case EscapedCharacters::not_printable:
        append_quoted_text(out, text, is_not_printable);
        return;
    }
    std::unreachable();
}

} // namespace zelvo
