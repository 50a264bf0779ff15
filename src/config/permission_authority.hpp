#pragma once

#include "config/json_value.hpp"
#include "config/permission_catalogue.hpp"
#include "platform/url/url.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvo {

// Where a grant applies: the shell's own content, or remote documents whose address matches
// a URL pattern.
struct GrantOrigin {
    enum class Kind : std::uint8_t { local, remote };
    Kind kind = Kind::local;
    std::string url_pattern; // remote only: "*" and "?" wildcards matched against the href
    bool operator==(const GrantOrigin&) const = default;
};

// One grant or refusal of a command.
struct ResolvedGrant {
    std::optional<std::uint64_t> scope_key;
    std::vector<std::string> window_patterns;  // "*" and "?" wildcards against the window label
    std::vector<std::string> webview_patterns; // the same against the web-view label
    GrantOrigin origin;
    bool operator==(const ResolvedGrant&) const = default;
};

struct ResolvedScope {
    std::vector<JsonValue> allowed_values;
    std::vector<JsonValue> refused_values;
    bool operator==(const ResolvedScope&) const = default;
};

// Command name, exactly as a page sends it, to its grants or refusals.
using CommandGrants = std::map<std::string, std::vector<ResolvedGrant>, std::less<>>;
using CommandScopes = std::map<std::uint64_t, ResolvedScope>;
using GlobalScopes = std::map<std::string, ResolvedScope>;

struct ResolvedPermissions {
    CommandGrants granted_commands;
    CommandGrants refused_commands;
    CommandScopes command_scopes;
    GlobalScopes global_scopes;
    bool has_app_grants = false; // the application declared permissions for its own commands
};

// The origin of one page call as the shell judges it; a remote call carries the address of the
// calling document.
struct CallOrigin {
    enum class Kind : std::uint8_t { local, remote };
    Kind kind = Kind::local;
    std::optional<url::Url> address;
};

// A lock-guarded cache of scope values, filled on demand.
struct ScopeCache {
    std::mutex lock;
    std::unordered_map<std::string, JsonValue> values;
};

struct ScopeStore {
    CommandScopes command_scopes;
    GlobalScopes global_scopes;
    std::map<std::uint64_t, std::unique_ptr<ScopeCache>> command_scope_cache;
    std::unique_ptr<ScopeCache> global_scope_cache;
};

struct PermissionAuthority {
    PermissionCatalogue catalogue;
    CommandGrants granted_commands;
    CommandGrants refused_commands;
    ScopeStore scope_store;
    bool has_app_grants = false;
};

PermissionAuthority build_permission_authority(PermissionCatalogue catalogue,
                                               ResolvedPermissions resolved);

// The grants that let this call through, or nothing: a refusal of the command wins over any
// grant, and a grant must match both the call's origin and one of its labels.
std::optional<std::vector<ResolvedGrant>>
resolve_command_access(const PermissionAuthority& authority, std::string_view command,
                       std::string_view window_label, std::string_view webview_label,
                       const CallOrigin& origin);

} // namespace zelvo
