#pragma once

#include "config/version_error.hpp"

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

std::expected<SemanticVersion, VersionError> parse_semantic_version(std::string_view text);

std::string format_semantic_version(const SemanticVersion& version);

// Precedence order, with the build labels taking part as the last tie-breaker.
std::strong_ordering version_order(const SemanticVersion& a, const SemanticVersion& b);

// True when the offered version is greater than the running one in version_order.
bool compare_versions(const SemanticVersion& offered, const SemanticVersion& running);

} // namespace zelvo
