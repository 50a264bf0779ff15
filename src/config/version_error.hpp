#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

enum class VersionErrorKind : std::uint8_t {
    empty_text,
    unexpected_end,
    unexpected_character_inside,
    unexpected_character_after,
    leading_zero,
    overflow,
    empty_segment,
};

// The part of the version text that was being read when the parse failed.
enum class VersionPosition : std::uint8_t {
    major,
    minor,
    patch,
    pre_release,
    build_metadata,
};

struct VersionError {
    VersionErrorKind kind = VersionErrorKind::empty_text;
    VersionPosition position = VersionPosition::major;
    char32_t character = 0; // the offending character of the two unexpected-character kinds
    bool operator==(const VersionError&) const = default;
};

// "unexpected character 'x' after patch version number" and the like.
std::string describe_version_error(const VersionError& error);

} // namespace zelvo
