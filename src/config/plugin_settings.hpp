#pragma once

#include "config/json_value.hpp"

#include <string>
#include <unordered_map>

namespace zelvo {

// Each plug-in's free-form settings value, keyed by the plug-in's name.
using PluginSettings = std::unordered_map<std::string, JsonValue>;

// The built-in map: "updater" -> {"endpoints": [the endpoint template], "pubkey": the key text}.
PluginSettings build_plugin_settings();

} // namespace zelvo
