#pragma once

#include "config/package_details.hpp"
#include "config/semantic_version.hpp"
#include "config/updater_settings.hpp"
#include "platform/url/url.hpp"
#include "update/check/update_manifest.hpp"
#include "update/update_error.hpp"
#include "update/updater_options.hpp"

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::update {

// Replaces the version test: (running version, offered manifest) -> whether to update.
using VersionComparer =
    std::function<bool(const SemanticVersion& running, const UpdateManifest& offered)>;

// The configured updater that one update check reads; its options go on into the release record.
struct UpdateChecker : UpdaterOptions {
    std::vector<url::Url> endpoints;
    SemanticVersion current_version;
    std::optional<std::string> fixed_target; // replaces the automatic platform choice
    std::string arch;
    std::string os_name; // the operating system part of platform keys and the default target
    std::optional<std::chrono::milliseconds> timeout; // per request of the check
    VersionComparer version_comparer;
};

// The checker for the updater's settings, the package details, the process's arguments and the
// path of the running executable. Fails with no_endpoints, or no_extract_path when the
// executable's path has no parent folder.
std::expected<UpdateChecker, UpdateError> make_update_checker(const UpdaterConfig& settings,
                                                              const PackageDetails& package,
                                                              std::vector<std::string> arguments,
                                                              std::filesystem::path executable);

} // namespace zelvo::update
