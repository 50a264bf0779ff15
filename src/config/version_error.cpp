/*
 * Builds the readable message for a failed version parse. describe_version_error picks a fixed
 * template by error kind and fills it with the name of the part being read, taken from
 * describe_position. For the two unexpected-character kinds it also adds the offending character,
 * quoted by quote_character. Only the empty-text message leaves out the position, and only the
 * overflow message adds the fixed largest-number name.
 */
#include "config/version_error.hpp"

#include "platform/text/character_escape.hpp"

#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view empty_text_message = "empty string, expected a semver version";
constexpr std::string_view unexpected_end_template = "unexpected end of input while parsing {}";
constexpr std::string_view unexpected_inside_template = "unexpected character {} while parsing {}";
constexpr std::string_view unexpected_after_template = "unexpected character {} after {}";
constexpr std::string_view leading_zero_template = "invalid leading zero in {}";
constexpr std::string_view overflow_template = "value of {} exceeds {}";
constexpr std::string_view largest_number_name = "2^64 - 1";
constexpr std::string_view empty_segment_template = "empty identifier segment in {}";

constexpr std::string_view major_name = "major version number";
constexpr std::string_view minor_name = "minor version number";
constexpr std::string_view patch_name = "patch version number";
constexpr std::string_view pre_release_name = "pre-release identifier";
constexpr std::string_view build_metadata_name = "build metadata";

// Maps each parse position to the noun that every message uses; all five enumerators are covered,
// so the unreachable below marks an out-of-range value only.
std::string_view describe_position(VersionPosition position) {
    switch (position) {
    case VersionPosition::major:
        return major_name;
    case VersionPosition::minor:
        return minor_name;
    case VersionPosition::patch:
        return patch_name;
    case VersionPosition::pre_release:
        return pre_release_name;
    case VersionPosition::build_metadata:
        return build_metadata_name;
    }
    std::unreachable();
}

// The character between single quotes; quote, backslash, tab, CR, LF and NUL get a backslash
// form, other non-printables their code point as \u{hex}.
std::string quote_character(char32_t c) {
    // The opening quote goes in first; each branch appends the body, and the closing quote follows
    // the switch.
    std::string out = "'";
    switch (c) {
    case U'\'':
        out += "\\'";
        break;
    case U'\\':
        out += "\\\\";
        break;
    // Example: a tab gives the four characters quote, backslash, t, quote.
    case U'\t':
        out += "\\t";
        break;
    case U'\r':
        out += "\\r";
        break;
    case U'\n':
        out += "\\n";
        break;
    case U'\0':
        out += "\\0";
        break;
    // Every character without its own case goes to append_escaped_character, printable ones
    // included.
    default:
        append_escaped_character(out, c);
    }
    out += '\'';
    return out;
}

} // namespace

std::string describe_version_error(const VersionError& error) {
    // The position is looked up for every kind, even empty_text, whose message does not use it.
    const std::string_view part = describe_position(error.position);
    switch (error.kind) {
    case VersionErrorKind::empty_text:
        return std::string(empty_text_message);
    case VersionErrorKind::unexpected_end:
        return fmt::format(unexpected_end_template, part);
    case VersionErrorKind::unexpected_character_inside:
        // Example: kind unexpected_character_inside, position minor and character '-' give:
        // unexpected character '-' while parsing minor version number.
        return fmt::format(unexpected_inside_template, quote_character(error.character), part);
    case VersionErrorKind::unexpected_character_after:
        return fmt::format(unexpected_after_template, quote_character(error.character), part);
    case VersionErrorKind::leading_zero:
        return fmt::format(leading_zero_template, part);
    case VersionErrorKind::overflow:
        // The limit in the message is fixed text and is not computed from any numeric type.
        return fmt::format(overflow_template, part, largest_number_name);
    case VersionErrorKind::empty_segment:
        return fmt::format(empty_segment_template, part);
    }
    std::unreachable();
}

} // namespace zelvo
