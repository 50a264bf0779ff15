/*
 * Assembles what an updater HTTP request needs. That is the configured headers with an Accept
 * default, plus client settings carrying the product token, TLS switches, timeout, proxy choice
 * and the build's extra certificate file, all passed through the optional customizer.
 */
#include "update/update_request.hpp"

#include "build_config.hpp"

#include <fmt/format.h>

namespace zelvo::update {
namespace {

constexpr std::string_view updater_component = "zelvo-desktop-updater";
constexpr std::string_view accept_header = "Accept";

http::HeaderMap headers_accepting(const http::HeaderMap& configured, std::string_view media_type) {
    http::HeaderMap headers = configured;
    // A configured Accept header wins; the media type is added only when none exists.
    if (!http::find_header(headers, accept_header)) {
        headers.emplace_back(accept_header, media_type);
    }
    return headers;
}

http::ClientSettings client_settings(const UpdaterOptions& options,
                                     std::optional<std::chrono::milliseconds> timeout) {
    http::ClientSettings settings;
    settings.user_agent = updater_product_token();
    settings.verify_certificates = !options.updater_settings.dangerous_accept_invalid_certs;
    settings.verify_hostnames = !options.updater_settings.dangerous_accept_invalid_hostnames;
    settings.timeout = timeout;
    settings.no_proxy = options.no_proxy;
    // no_proxy overrides any configured proxy.
    if (!options.no_proxy && options.proxy) {
        settings.proxy = options.proxy->href();
    }
    settings.extra_authority_file = build_config::extra_ca_file;
    // The customizer runs last, so it can replace any field set above, the User-Agent included.
    if (options.client_customizer) {
        settings = options.client_customizer(std::move(settings));
    }
    return settings;
}

} // namespace

std::string updater_product_token() {
    // Gives 'zelvo-desktop-updater/' followed by the build's version text.
    return fmt::format("{}/{}", updater_component, build_config::version);
}

UpdateRequest update_request(const UpdaterOptions& options,
                             std::optional<std::chrono::milliseconds> timeout,
                             std::string_view media_type) {
    return {headers_accepting(options.request_headers, media_type),
            client_settings(options, timeout)};
}

} // namespace zelvo::update
