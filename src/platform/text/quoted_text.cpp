/*
 * Writes text in double quotes, one UTF-8 step at a time: five characters get fixed backslash
 * escapes, characters the caller's predicate picks become hexadecimal code point escapes, and
 * everything else, malformed bytes included, is copied as it was.
 */
#include "platform/text/quoted_text.hpp"

#include "platform/text/utf8.hpp"

#include <cstdint>
#include <fmt/format.h>
#include <iterator>

namespace zelvo {
namespace {

constexpr std::string_view code_point_escape_template = "\\u{{{:x}}}";

} // namespace

bool is_control_character(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

void append_code_point_escape(std::string& out, char32_t character) {
    fmt::format_to(std::back_inserter(out), code_point_escape_template,
                   static_cast<std::uint32_t>(character));
}

void append_quoted_text(std::string& out, std::string_view text, bool (*is_escaped)(char32_t)) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, length] = next_utf8_character(text, at);
        const std::string_view raw = text.substr(at, length);
        at += length;
        // A malformed sequence is copied byte for byte; its step length is at least one, so the
        // loop always advances.
        if (!character) {
            out += raw;
            continue;
        }
        // These escapes come before the predicate, so a tab is written as \t even when controls
        // are escaped.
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
        if (is_escaped(*character)) {
            append_code_point_escape(out, *character);
            continue;
        }
        out += raw;
    }
    out += '"';
}

} // namespace zelvo
