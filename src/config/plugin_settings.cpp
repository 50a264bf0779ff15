/*
 * Builds the built-in plug-in settings map with a single entry under the updater plug-in name: an
 * object holding a one-element endpoints array and the public key text, both taken from the build
 * configuration.
 */
#include "config/plugin_settings.hpp"

#include "build_config.hpp"
#include "config/updater_settings.hpp"

namespace zelvo {

PluginSettings build_plugin_settings() {
    PluginSettings settings;
    std::string name(updater_keys::plugin_name);
    JsonValue updater = JsonValue::object();
    JsonValue endpoints = JsonValue::array();
    endpoints.push_back(build_config::update_endpoint);
    updater[updater_keys::endpoints] = std::move(endpoints);
    updater[updater_keys::pubkey] = build_config::update_pubkey;
    settings.insert_or_assign(std::move(name), std::move(updater));
    return settings;
}

} // namespace zelvo
