/*
 * Decides whether a calling document is the shell's own content. A document counts as local when
 * it matches the built-in host over http or https, when it matches the frontend's scheme, host and
 * port, or when it is "<name>.localhost" for a registered protocol name. Every other document is
 * remote and carries its address; a missing address is remote without one.
 */
#include "platform/window_shell/call_origin.hpp"

#include <algorithm>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view https_scheme = "https";
constexpr std::string_view http_scheme = "http";
constexpr std::string_view localhost_suffix = ".localhost";

// For example, host "files.localhost" yields the name "files", which must appear in `protocols`. A
// host that lacks the suffix is rejected before the lookup.
bool is_registered_protocol_host(std::string_view host, const ContentAddresses& content) {
    if (!host.ends_with(localhost_suffix)) {
        return false;
    }
    const auto name = host.substr(0, host.size() - localhost_suffix.size());
    return std::ranges::find(content.protocols, name) != content.protocols.end();
}

// Without a frontend address the built-in address stands in, which the scheme-and-host rule
// already covers.
bool is_frontend(const url::Url& document, const ContentAddresses& content) {
    return content.frontend && document.scheme() == content.frontend->scheme() &&
           document.host() == content.frontend->host() &&
           document.port() == content.frontend->port();
}

} // namespace

// Only `frontend` is filled from the settings. `builtin_host` keeps its default, and `protocols`
// starts empty.
ContentAddresses content_addresses_of(const AppSettings& settings) {
    ContentAddresses content;
    if (const auto& location = settings.build.frontend_location) {
        if (const auto* address = std::get_if<url::Url>(&*location)) {
            content.frontend = *address;
        }
    }
    return content;
}

CallOrigin judge_call_origin(const std::optional<url::Url>& document,
                             const ContentAddresses& content) {
    if (!document) {
        return {CallOrigin::Kind::remote, std::nullopt};
    }
    const std::string_view builtin_scheme =
        document->scheme() == https_scheme ? https_scheme : http_scheme;
    const bool builtin = document->scheme() == builtin_scheme;
    if ((builtin && document->host() == content.builtin_host) || is_frontend(*document, content) ||
        (builtin && is_registered_protocol_host(document->host(), content))) {
        return {CallOrigin::Kind::local, std::nullopt};
    }
    return {CallOrigin::Kind::remote, *document};
}

} // namespace zelvo::window_shell
