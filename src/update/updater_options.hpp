#pragma once

#include "config/updater_settings.hpp"
#include "platform/http/http_client.hpp"
#include "platform/url/url.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::update {

// What the updater was set up with and every offered release carries on unchanged: the requests'
// headers and client choices, and what the installer hand-off needs.
struct UpdaterOptions {
    http::HeaderMap request_headers; // the configured ones, without a request's own Accept
    UpdaterConfig updater_settings;
    std::optional<url::Url> proxy;
    bool no_proxy = false;
    http::ClientCustomizer client_customizer;
    std::string app_name;
    std::filesystem::path extract_path;
    std::vector<std::string> installer_arguments;
    std::vector<std::string> launch_arguments; // the process's arguments, its own path first
    std::function<void()> before_exit_hook;
    std::shared_ptr<void> shell_link;
};

} // namespace zelvo::update
