#pragma once

#include "config/semantic_version.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace zelvo {

// Who the running program is: its name (the default dialog title) and its running version.
struct PackageDetails {
    std::string product_name;
    SemanticVersion version;
    std::string_view authors;
    std::string_view description;
    std::string_view package_name;
    bool operator==(const PackageDetails&) const = default;
};

// The built-in package details; fails only if the built-in version text does not parse.
std::expected<PackageDetails, VersionError> build_package_details();

} // namespace zelvo
