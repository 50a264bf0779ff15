#include "platform/text/character_escape.hpp"

#include "platform/text/utf8.hpp"

#include <cstdint>
#include <fmt/format.h>
#include <iterator>
#include <unicode/uchar.h>
#include <utility>

namespace zelvo {
namespace {

constexpr char32_t space_character = U' ';
constexpr std::string_view code_point_escape_template = "\\u{{{:x}}}";

void append_code_point_escape(std::string& out, char32_t character) {
    fmt::format_to(std::back_inserter(out), code_point_escape_template,
                   static_cast<std::uint32_t>(character));
}

// General category Cc: the C0 controls, DEL and the C1 controls.
bool is_control(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

bool is_escaped(char32_t character, EscapedCharacters escaped) {
    switch (escaped) {
    case EscapedCharacters::controls:
        return is_control(character);
    case EscapedCharacters::not_printable:
        return !is_printable(character);
    }
    std::unreachable();
}

} // namespace

bool is_printable(char32_t character) {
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
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, length] = next_utf8_character(text, at);
        const std::string_view raw = text.substr(at, length);
        at += length;
        if (!character) {
            out += raw;
            continue;
        }
        switch (*character) {
        case U'"':
            out += "\\\"";
            continue;
        case U'\\':
            out += "\\\\";
            continue;
        case U'\t':
            out += "\\t";
            continue;
        case U'\r':
            out += "\\r";
            continue;
        case U'\n':
            out += "\\n";
            continue;
        default:
            break;
        }
        if (is_escaped(*character, escaped)) {
            append_code_point_escape(out, *character);
            continue;
        }
        out += raw;
    }
    out += '"';
}

} // namespace zelvo
