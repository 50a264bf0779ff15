#pragma once

#include "platform/url/url.hpp"
#include "update/check/package_kind.hpp"
#include "update/check/update_checker.hpp"
#include "update/check/update_manifest.hpp"
#include "update/update_error.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::update {

// Where the package for the chosen platform is, and its signature text.
struct ChosenPlatform {
    url::Url download_url;
    std::string signature;
};

// The download URL for a platform key: from "platforms", or the top-level one without it.
std::optional<url::Url> find_platform_url(const UpdateManifest& manifest, std::string_view key);

// The signature for a platform key, found the same way as its URL.
std::optional<std::string> find_platform_signature(const UpdateManifest& manifest,
                                                   std::string_view key);

// "os-arch-kind" when there is a kind, then "os-arch".
std::vector<std::string> candidate_platform_keys(std::string_view os_name, std::string_view arch,
                                                 std::optional<PackageKind> kind);

// The fixed target's entry, else the first candidate key with both a URL and a signature.
std::expected<ChosenPlatform, UpdateError> select_platform_entry(const UpdateChecker& checker,
                                                                 const UpdateManifest& manifest,
                                                                 std::optional<PackageKind> kind);

} // namespace zelvo::update
