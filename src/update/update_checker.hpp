#pragma once

#include "config/package_details.hpp"
#include "config/semantic_version.hpp"
#include "config/updater_settings.hpp"
#include "platform/http/http_client.hpp"
#include "platform/url/url.hpp"
#include "update/update_error.hpp"
#include "update/update_manifest.hpp"

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::update {

// Replaces the version test: (running version, offered manifest) -> whether to update.
using VersionComparer =
    std::function<bool(const SemanticVersion& running, const UpdateManifest& offered)>;

// The configured updater that one update check reads.
struct UpdateChecker {
    std::vector<url::Url> endpoints;
    SemanticVersion current_version;
    std::optional<std::string> fixed_target; // replaces the automatic platform choice
    std::string arch;
    std::string os_name; // the operating system part of platform keys and the default target
    http::HeaderMap request_headers;
    UpdaterConfig updater_settings;
    std::optional<std::chrono::milliseconds> timeout; // per request of the check
    std::optional<url::Url> proxy;
    bool no_proxy = false;
    http::ClientCustomizer client_customizer;
    VersionComparer version_comparer;
    std::string app_name;
    std::filesystem::path extract_path;
    std::vector<std::string> installer_arguments;
    std::vector<std::string> launch_arguments; // the process's arguments, its own path first
    std::function<void()> before_exit_hook;
    std::shared_ptr<void> shell_link;
};

// The checker for the updater's settings, the package details, the process's arguments and the
// path of the running executable. Fails with no_endpoints, or no_extract_path when the
// executable's path has no parent folder.
std::expected<UpdateChecker, UpdateError> make_update_checker(const UpdaterConfig& settings,
                                                              const PackageDetails& package,
                                                              std::vector<std::string> arguments,
                                                              std::filesystem::path executable);

} // namespace zelvo::update
