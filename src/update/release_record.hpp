#pragma once

#include "config/json_value.hpp"
#include "platform/url/url.hpp"
#include "update/updater_options.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace zelvo::update {

// An offered release, as the update check found it; owns copies of everything in it, the
// checker's options among them.
struct ReleaseRecord : UpdaterOptions {
    ReleaseRecord(UpdaterOptions options, url::Url package_url)
        : UpdaterOptions(std::move(options)), download_url(std::move(package_url)) {}

    url::Url download_url;
    std::string current_version;
    std::string version; // offered, without a leading "v"
    std::string target;
    std::string signature;
    std::optional<std::string> notes;
    std::optional<std::chrono::milliseconds> timeout; // always absent: no limit for the download
    std::optional<std::string> date;                  // RFC 3339 text as received, validated
    JsonValue raw_json;
};

} // namespace zelvo::update
