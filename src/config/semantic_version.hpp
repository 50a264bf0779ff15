#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zelvo {

// A version of the form major.minor.patch[-pre_release][+build_label].
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release; // dot-separated identifiers without the leading "-"; empty: a release
    std::string build_label; // dot-separated identifiers without the leading "+"; empty: none
    bool operator==(const SemanticVersion&) const = default;
};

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
    std::string text() const;
};

std::expected<SemanticVersion, VersionError> parse_semantic_version(std::string_view text);

std::string format_semantic_version(const SemanticVersion& version);

// Precedence order, with the build labels taking part as the last tie-breaker.
std::strong_ordering version_order(const SemanticVersion& a, const SemanticVersion& b);

// True when the offered version is greater than the running one in version_order.
bool compare_versions(const SemanticVersion& offered, const SemanticVersion& running);

} // namespace zelvo
