#pragma once

#include "platform/http/http_error.hpp"
#include "platform/http/proxy_environment.hpp"
#include "platform/http/trust_bundle.hpp"
#include "platform/url/url.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::http {

struct CurlLibrary;

// Header fields in order; names compare without regard to ASCII letter case.
using HeaderMap = std::vector<std::pair<std::string, std::string>>;

// The value of the first field with this name.
std::optional<std::string_view> find_header(const HeaderMap& headers, std::string_view name);

// How a client is built. Without `proxy` and without `no_proxy` the client takes its proxies from
// ALL_PROXY, HTTP_PROXY, HTTPS_PROXY and NO_PROXY (upper or lower case).
struct ClientSettings {
    std::string user_agent;
    bool verify_certificates = true;
    bool verify_hostnames = true;
    std::optional<std::chrono::milliseconds> timeout; // total time of one request
    std::optional<std::string> proxy;                 // proxy URL for all traffic
    bool no_proxy = false;                            // no proxy at all, environment included
    // Sent with every request unless the request names the field.
    HeaderMap default_headers = {{"Accept", "*/*"}};
    // PEM certificates of an authority trusted besides the system store; empty: none.
    std::string extra_authority_file;
};

using ClientCustomizer = std::function<ClientSettings(ClientSettings)>;

// Status and header fields of the final response; the status is the one libcurl read from its
// status line.
struct ResponseHead {
    std::uint16_t status;
    HeaderMap headers;
};

// An HTTP client over libcurl. Every request trusts the system's certificate store, plus the
// settings' extra certificate authority when they name one.
class HttpClient {
public:
    // Fails with the builder kind when host-name verification is off while certificate
    // verification is on, when the proxy is not a valid proxy URL, or when the extra certificate
    // authority cannot be read (or there is no system folder to trust besides it).
    static std::expected<HttpClient, HttpError> build(ClientSettings settings);
    // The same with these libcurl functions in place of the opened library's (null: none).
    static std::expected<HttpClient, HttpError> build(ClientSettings settings,
                                                      const CurlLibrary* library);

    // Sends GET and blocks until the exchange ends. Redirects are followed, at most 10. `on_head`
    // sees the final response's status and header fields and returns whether to read the body;
    // `on_chunk` then gets each body chunk in order, at most `body_limit` bytes in all. Neither
    // callback may throw. Failures:
    //   builder (with the URL): the URL is not http(s) with a host, a header is malformed, there
    //     is no libcurl, or libcurl refuses a setting that guards the request (its protocols,
    //     certificate and host-name verification, trusted authorities, proxy choice);
    //   request (with the URL): no valid response arrived (connection, TLS, timeout, a reply that
    //     is not HTTP), also when following a redirect of any 3xx status, 304 included;
    //   redirect (with the URL): more than 10 redirects, a Location that is no address, or one to
    //     a scheme other than http(s), or to plain http from a request that started on https (with
    //     the address the redirect led to);
    //   decode (without a URL): the body broke off after `on_head` accepted it, or it went on
    //     past `body_limit` bytes; the transfer stops at the chunk that would pass the limit.
    std::expected<ResponseHead, HttpError>
    get(const url::Url& url, const HeaderMap& headers, std::uint64_t body_limit,
        const std::function<bool(const ResponseHead&)>& on_head,
        const std::function<void(std::span<const std::uint8_t>)>& on_chunk) const;

private:
    HttpClient(const CurlLibrary* library, ClientSettings settings, TrustBundle trust,
               std::optional<std::string> proxy, std::optional<ProxyEnvironment> environment)
        : library_(library), settings_(std::move(settings)), trust_(std::move(trust)),
          proxy_(std::move(proxy)), environment_(std::move(environment)) {}

    const CurlLibrary* library_;
    ClientSettings settings_;
    TrustBundle trust_;
    std::optional<std::string> proxy_;            // the serialised proxy for all traffic
    std::optional<ProxyEnvironment> environment_; // present when proxies come from the environment
};

} // namespace zelvo::http
