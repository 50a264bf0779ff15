#pragma once

#include "config/json_value.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvo {

// A platform kind, one byte; no entry of the built-in catalogue names one.
using PlatformKind = std::uint8_t;

// A named set of permissions. A member is an entry identifier of the same manifest, or another
// manifest's key, ":" and one of its group identifiers.
struct PermissionGroup {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;
    bool operator==(const PermissionGroup&) const = default;
};

// One permission: the commands it allows or refuses, with optional scope values.
struct PermissionEntry {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> commands_allowed;
    std::vector<std::string> commands_refused;
    std::optional<std::vector<JsonValue>> scope_allow;
    std::optional<std::vector<JsonValue>> scope_deny;
    std::optional<std::vector<PlatformKind>> target_platforms;
    std::optional<std::uint64_t> version; // non-zero when present
    bool operator==(const PermissionEntry&) const = default;
};

// Keys of these maps are ordered byte by byte as unsigned values, a proper prefix first.
using PermissionEntries = std::map<std::string, PermissionEntry>;
using PermissionGroups = std::map<std::string, PermissionGroup>;

// The permissions of one module or plug-in.
struct PermissionManifest {
    std::optional<PermissionGroup> default_group;
    PermissionEntries permissions;
    PermissionGroups extra_groups;
    std::optional<JsonValue> global_scope_schema;
    bool operator==(const PermissionManifest&) const = default;
};

// Manifest key ("core", "core:app", ..., "updater") to its manifest.
using PermissionCatalogue = std::map<std::string, PermissionManifest>;

// Stores the value under the key and gives back the value it replaced; an existing key stays in
// place and only its value changes.
template <typename Map>
std::optional<typename Map::mapped_type> insert_replacing(Map& map, typename Map::key_type key,
                                                          typename Map::mapped_type value) {
    auto found = map.find(key);
    if (found == map.end()) {
        map.emplace(std::move(key), std::move(value));
        return std::nullopt;
    }
    return std::exchange(found->second, std::move(value));
}

// The window shell's permissions for its own modules and its dialog and updater plug-ins.
PermissionCatalogue build_permission_catalogue();

} // namespace zelvo
