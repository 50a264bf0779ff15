#pragma once

#include "config/json_value.hpp"
#include "config/updater_settings_error.hpp"
#include "platform/url/url.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The updater's name among the plug-in settings and the two keys of its built-in value.
namespace updater_keys {
inline constexpr std::string_view plugin_name = "updater";
inline constexpr std::string_view endpoints = "endpoints";
inline constexpr std::string_view pubkey = "pubkey";
} // namespace updater_keys

// Why the reader refuses an endpoint that is not https while insecure transport is off.
inline constexpr std::string_view insecure_endpoint_text =
    "The configured updater endpoint must use a secure protocol like `https`.";

enum class InstallMode : std::uint8_t { basic_ui = 0, quiet = 1, passive = 2 };

// The "windows" member: how the installer is run.
struct WindowsUpdateOptions {
    std::vector<std::string> installer_args;
    InstallMode install_mode = InstallMode::passive;
    bool operator==(const WindowsUpdateOptions&) const = default;
};

// What the updater read from its settings value.
struct UpdaterConfig {
    std::vector<url::Url> endpoints;
    std::string pubkey;
    std::optional<WindowsUpdateOptions> windows;
    bool dangerous_insecure_transport_protocol = false;
    bool dangerous_accept_invalid_certs = false;
    bool dangerous_accept_invalid_hostnames = false;
    bool operator==(const UpdaterConfig&) const = default;
};

// Reads the updater's settings value.
std::expected<UpdaterConfig, UpdaterSettingsError> read_updater_settings(const JsonValue& value);

// The configured install mode; passive when "windows" is absent.
InstallMode install_mode_of(const UpdaterConfig& config);

} // namespace zelvo
