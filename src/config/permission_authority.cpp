/*
 * Builds the PermissionAuthority and answers access checks for each page call.
 * build_permission_authority moves the scopes into a ScopeStore and gives each command scope key
 * its own empty lock-guarded cache, plus one global cache. resolve_command_access rejects refused
 * commands first. It then keeps the command's grants whose origin matches and whose window or
 * web-view label matches a wildcard pattern, and returns nothing when none is left.
 */
#include "config/permission_authority.hpp"

#include "config/wildcard.hpp"

#include <algorithm>
#include <utility>

namespace zelvo {
namespace {

// A local grant matches only local calls. A remote grant needs a remote call that carries an
// address whose href matches the URL pattern, so a remote call without an address never matches.
bool origin_matches(const GrantOrigin& condition, const CallOrigin& call) {
    if (condition.kind == GrantOrigin::Kind::local) {
        return call.kind == CallOrigin::Kind::local;
    }
    return call.kind == CallOrigin::Kind::remote && call.address &&
           wildcard_match(condition.url_pattern, call.address->href());
}

bool any_pattern_matches(const std::vector<std::string>& patterns, std::string_view label) {
    return std::ranges::any_of(
        patterns, [label](const std::string& pattern) { return wildcard_match(pattern, label); });
}

// Either label is enough; the web-view patterns are tried first, and an empty pattern list matches
// nothing.
bool labels_match(const ResolvedGrant& grant, std::string_view window_label,
                  std::string_view webview_label) {
    return any_pattern_matches(grant.webview_patterns, webview_label) ||
           any_pattern_matches(grant.window_patterns, window_label);
}

} // namespace

PermissionAuthority build_permission_authority(PermissionCatalogue catalogue,
                                               ResolvedPermissions resolved) {
    ScopeStore scope_store{.command_scopes = std::move(resolved.command_scopes),
                           .global_scopes = std::move(resolved.global_scopes),
                           .command_scope_cache = {},
                           .global_scope_cache = std::make_unique<ScopeCache>()};
    // command_scopes is a std::map iterated in ascending key order, so each hint at end() is exact
    // and every cache key lines up with a scope key.
    for (const auto& [key, scope] : scope_store.command_scopes) {
        scope_store.command_scope_cache.emplace_hint(scope_store.command_scope_cache.end(), key,
                                                     std::make_unique<ScopeCache>());
    }
    return PermissionAuthority{.catalogue = std::move(catalogue),
                               .granted_commands = std::move(resolved.granted_commands),
                               .refused_commands = std::move(resolved.refused_commands),
                               .scope_store = std::move(scope_store),
                               .has_app_grants = resolved.has_app_grants};
}

std::optional<std::vector<ResolvedGrant>>
resolve_command_access(const PermissionAuthority& authority, std::string_view command,
                       std::string_view window_label, std::string_view webview_label,
                       const CallOrigin& origin) {
    // Any refusal entry for the command denies the call, whatever that refusal's own origin or
    // label patterns say.
    if (authority.refused_commands.contains(command)) {
        return std::nullopt;
    }
    auto granted = authority.granted_commands.find(command);
    if (granted == authority.granted_commands.end()) {
        return std::nullopt;
    }
    std::vector<ResolvedGrant> selected;
    // Copies every matching grant. An empty selection returns nothing, so a returned list always
    // holds at least one grant.
    for (const ResolvedGrant& grant : granted->second) {
        if (origin_matches(grant.origin, origin) &&
            labels_match(grant, window_label, webview_label)) {
            selected.push_back(grant);
        }
    }
    if (selected.empty()) {
        return std::nullopt;
    }
    return selected;
}

} // namespace zelvo
