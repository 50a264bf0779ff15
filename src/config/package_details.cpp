/*
 * Builds PackageDetails from built-in constants and parses the build's version text into a
 * SemanticVersion. A parse failure returns the VersionError unchanged.
 */
#include "config/package_details.hpp"

#include "build_config.hpp"

namespace zelvo {
namespace {

constexpr std::string_view product_name = "Zelvo";
constexpr std::string_view authors = "";
constexpr std::string_view description =
    "Desktop app that wraps the zelvo.example listings website";
constexpr std::string_view package_name = "zelvo-desktop";

} // namespace

std::expected<PackageDetails, VersionError> build_package_details() {
    // authors, description and package_name are string_views onto constexpr literals with static
    // storage, so they stay valid for the whole run.
    PackageDetails details{.product_name = std::string(product_name),
                           .version = {},
                           .authors = authors,
                           .description = description,
                           .package_name = package_name};
    auto version = parse_semantic_version(build_config::version);
    if (!version) {
        return std::unexpected(version.error());
    }
    details.version = std::move(*version);
    return details;
}

} // namespace zelvo
