#pragma once

#include "config/json_value.hpp"
#include "config/updater_settings.hpp"
#include "platform/http/http_client.hpp"
#include "platform/url/url.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::update {

// An offered release, as the update check found it; owns copies of everything in it.
struct ReleaseRecord {
    http::HeaderMap request_headers; // the configured ones, without the check's own Accept
    UpdaterConfig updater_settings;
    std::string current_version;
    std::string version; // offered, without a leading "v"
    std::string target;
    url::Url download_url;
    std::string signature;
    std::filesystem::path extract_path;
    std::string app_name;
    std::vector<std::string> installer_arguments;
    std::vector<std::string> launch_arguments;
    std::optional<std::string> notes;
    std::optional<url::Url> proxy;
    std::optional<std::chrono::milliseconds> timeout; // always absent: no limit for the download
    std::optional<std::string> date;                  // RFC 3339 text as received, validated
    JsonValue raw_json;
    std::shared_ptr<void> shell_link;
    std::function<void()> before_exit_hook;
    http::ClientCustomizer client_customizer;
    bool no_proxy = false;
};

} // namespace zelvo::update
