#pragma once

#include "config/json_value.hpp"
#include "config/plugin_settings.hpp"
#include "config/window_definition.hpp"
#include "platform/url/url.hpp"

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelvo {

// A content-security policy: the policy text as written, or directive name to its sources.
using ContentPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// Local files that the shell may serve to pages through its asset protocol.
struct AssetProtocol {
    std::vector<std::filesystem::path> scope;
    bool enabled = false;
    bool operator==(const AssetProtocol&) const = default;
};

struct SecuritySettings {
    std::optional<ContentPolicy> content_policy;
    std::optional<ContentPolicy> dev_content_policy;
    // true: the shell adds nothing to the content policy of served files; a list: it leaves
    // these directives alone.
    std::variant<bool, std::vector<std::string>> unmodified_policy_directives = false;
    AssetProtocol asset_protocol;
    std::optional<std::filesystem::path> isolation_folder;
    std::vector<JsonValue> capability_list; // capability records in their JSON form
    std::optional<std::map<std::string, std::string>> response_headers;
    bool prototype_freeze = false;
    bool operator==(const SecuritySettings&) const = default;
};

struct TraySettings {
    std::filesystem::path icon_path;
    std::optional<std::string> tooltip;
    bool operator==(const TraySettings&) const = default;
};

struct AppSection {
    std::vector<WindowDefinition> window_list;
    SecuritySettings security;
    std::optional<TraySettings> tray;
    bool operator==(const AppSection&) const = default;
};

// Where the frontend comes from: a URL, a folder, or a list of files.
using FrontendLocation =
    std::variant<url::Url, std::filesystem::path, std::vector<std::filesystem::path>>;

struct BuildSection {
    std::optional<FrontendLocation> frontend_location;
    bool operator==(const BuildSection&) const = default;
};

// Packaging inputs; only the icon list is kept, the rest is at the packaging defaults.
struct BundleSettings {
    std::vector<std::string> icon_paths;
    bool operator==(const BundleSettings&) const = default;
};

struct AppSettings {
    std::optional<std::string> schema_ref;
    std::optional<std::string> product_name;
    std::optional<std::string> binary_name;
    std::optional<std::string> version;
    std::string app_id;
    AppSection app;
    BuildSection build;
    BundleSettings bundle;
    PluginSettings plugins;
    bool operator==(const AppSettings&) const = default;
};

// The program's settings record. Fails only when the window's start address is not a URL.
std::expected<AppSettings, url::ParseError> build_app_settings();

} // namespace zelvo
