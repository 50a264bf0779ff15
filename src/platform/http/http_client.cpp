#include "platform/http/http_client.hpp"

#include "platform/http/curl_library.hpp"
#include "platform/text/ascii_case.hpp"

#include <algorithm>
#include <memory>

namespace zelvo::http {
namespace {

constexpr long max_redirects = 10;
constexpr const char* web_protocols = "http,https";
constexpr const char* secure_protocols = "https";
constexpr const char* proxy_disabled = "";  // libcurl: no proxy, environment ignored
constexpr const char* no_exempt_hosts = ""; // libcurl: the proxy serves every host
constexpr std::string_view location_field = "Location";
constexpr std::string_view http_scheme = "http";
constexpr std::string_view https_scheme = "https";
constexpr std::string_view line_end_characters = "\r\n";
constexpr std::string_view blank_characters = " \t";
constexpr std::string_view token_punctuation = "!#$%&'*+-.^_`|~";
constexpr std::string_view forbidden_value_characters{"\r\n\0", 3};

using CurlHandle = std::unique_ptr<CURL, decltype(CurlLibrary::easy_cleanup)>;
using CurlHeaderList = std::unique_ptr<curl_slist, decltype(CurlLibrary::slist_free_all)>;

std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(blank_characters);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blank_characters);
    return text.substr(first, last - first + 1);
}

bool is_token(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        const bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return alphanumeric || token_punctuation.find(c) != std::string_view::npos;
    });
}

bool is_field_value(std::string_view value) {
    return value.find_first_of(forbidden_value_characters) == std::string_view::npos;
}

// The request's own fields, then each default field whose name the request does not use.
std::expected<CurlHeaderList, HttpError> build_header_list(const CurlLibrary& library,
                                                           const HeaderMap& defaults,
                                                           const HeaderMap& headers,
                                                           const std::string& url) {
    HeaderMap fields = headers;
    for (const auto& field : defaults) {
        if (!find_header(headers, field.first)) {
            fields.push_back(field);
        }
    }
    CurlHeaderList list(nullptr, library.slist_free_all);
    for (const auto& [name, value] : fields) {
        if (!is_token(name) || !is_field_value(value)) {
            return std::unexpected(HttpError{HttpErrorKind::builder, url, {}});
        }
        // libcurl sends "Name;" as a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* extended = library.slist_append(list.get(), line.c_str());
        if (extended == nullptr) {
            return std::unexpected(HttpError{HttpErrorKind::builder, url, {}});
        }
        static_cast<void>(list.release());
        list.reset(extended);
    }
    return list;
}

// libcurl follows every 3xx answer that carries a Location, 304 included.
bool is_followed_redirect(std::uint16_t status, const HeaderMap& headers) {
    return status >= 300 && status <= 399 && find_header(headers, location_field);
}

// The status libcurl read from the status line it passed last: it reads some lines that the
// protocol does not allow, and its reading is the one it acts on.
std::uint16_t read_status(const CurlLibrary& library, CURL* handle) {
    long status = 0;
    if (library.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 0 ||
        status > 999) {
        return 0;
    }
    return static_cast<std::uint16_t>(status);
}

// What one exchange has seen so far; libcurl's callbacks write into it.
struct Exchange {
    Exchange(const CurlLibrary& curl_library, CURL* curl_handle, std::uint64_t limit,
             const std::function<bool(const ResponseHead&)>& head_callback,
             const std::function<void(std::span<const std::uint8_t>)>& chunk_callback)
        : library(curl_library), handle(curl_handle), body_limit(limit), on_head(head_callback),
          on_chunk(chunk_callback) {}

    const CurlLibrary& library;
    CURL* handle;
    std::uint64_t body_limit;
    const std::function<bool(const ResponseHead&)>& on_head;
    const std::function<void(std::span<const std::uint8_t>)>& on_chunk;
    ResponseHead head{0, {}};
    bool head_open = false;              // a status line came, the blank line after its fields not
    bool final_head_complete = false;    // the header block of a response that is not followed
    bool redirect_head_complete = false; // the header block of a response that is followed
    bool head_delivered = false;
    bool body_wanted = false;
    std::uint64_t body_received = 0;

    bool deliver_head() {
        if (!head_delivered) {
            head_delivered = true;
            body_wanted = on_head(head);
        }
        return body_wanted;
    }
};

// libcurl's callbacks cannot pass an exception on, and nothing in them throws: a failed allocation
// ends the process with its report.
size_t take_header_line(char* data, size_t size, size_t count, void* context) noexcept {
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    std::string_view line(data, length);
    while (!line.empty() && line_end_characters.find(line.back()) != std::string_view::npos) {
        line.remove_suffix(1);
    }
    // Lines after the final head are trailer fields of the body.
    if (exchange.final_head_complete || exchange.head_delivered) {
        return length;
    }
    // Each head starts with its status line, in whatever form libcurl took it for one.
    if (!exchange.head_open) {
        exchange.head = ResponseHead{read_status(exchange.library, exchange.handle), {}};
        exchange.head_open = true;
        exchange.redirect_head_complete = false;
    } else if (line.empty()) {
        exchange.head_open = false;
        const auto status = exchange.head.status;
        exchange.redirect_head_complete = is_followed_redirect(status, exchange.head.headers);
        exchange.final_head_complete = status >= 200 && !exchange.redirect_head_complete;
    } else if (blank_characters.find(line.front()) != std::string_view::npos) {
        if (!exchange.head.headers.empty()) {
            auto& value = exchange.head.headers.back().second;
            value += ' ';
            value += trim_blanks(line);
        }
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        exchange.head.headers.emplace_back(std::string(line.substr(0, colon)),
                                           std::string(trim_blanks(line.substr(colon + 1))));
    }
    return length;
}

// A chunk that would take the body past its limit is not taken: the transfer ends there.
size_t take_body_bytes(char* data, size_t size, size_t count, void* context) noexcept {
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    if (!exchange.deliver_head() || length > exchange.body_limit - exchange.body_received) {
        return CURL_WRITEFUNC_ERROR;
    }
    exchange.body_received += length;
    exchange.on_chunk(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), length));
    return length;
}

// The address of the request that failed: the one asked for, or the last one a redirect led to.
std::string failed_url(const CurlLibrary& library, CURL* handle, const url::Url& requested) {
    long redirects = 0;
    char* effective = nullptr;
    if (library.easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK &&
        redirects > 0 &&
        library.easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr) {
        return effective;
    }
    return requested.href();
}

// A request that starts on https follows redirects to https only: one to plain http would carry
// the answer in clear.
const char* redirect_protocols(std::string_view start_scheme) {
    return start_scheme == https_scheme ? secure_protocols : web_protocols;
}

// Whether a redirect of a request that started on `start_scheme` may lead to `scheme`.
bool may_redirect_to_scheme(std::string_view scheme, std::string_view start_scheme) {
    if (start_scheme == https_scheme) {
        return scheme == https_scheme;
    }
    return scheme == http_scheme || scheme == https_scheme;
}

// Whether a redirect of a request that started on `start_scheme` may lead to `address`.
bool may_redirect_to(const std::string& address, std::string_view start_scheme) {
    const auto parsed = url::parse_url(address);
    return parsed && may_redirect_to_scheme(parsed->scheme(), start_scheme);
}

// The address that the last head's Location names, when it is an absolute address whose scheme a
// redirect may not lead to. libcurl refuses a scheme it does not know before it takes the address
// as the one it asks, so the address it asked last is no help there. A relative Location keeps the
// scheme of the address it came from.
std::optional<std::string> refused_redirect_target(const Exchange& exchange,
                                                   std::string_view start_scheme) {
    if (!exchange.redirect_head_complete) {
        return std::nullopt;
    }
    const auto location = find_header(exchange.head.headers, location_field);
    const auto target = url::parse_url(*location);
    if (!target || may_redirect_to_scheme(target->scheme(), start_scheme)) {
        return std::nullopt;
    }
    return target->href();
}

} // namespace

std::optional<std::string_view> find_header(const HeaderMap& headers, std::string_view name) {
    const auto found = std::ranges::find_if(headers, [name](const auto& field) {
        return equals_ignoring_ascii_case(field.first, name);
    });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::expected<HttpClient, HttpError> HttpClient::build(ClientSettings settings) {
    return build(std::move(settings), curl_library());
}

std::expected<HttpClient, HttpError> HttpClient::build(ClientSettings settings,
                                                       const CurlLibrary* library) {
    const HttpError builder_error{HttpErrorKind::builder, {}, {}};
    if (settings.verify_certificates && !settings.verify_hostnames) {
        return std::unexpected(builder_error);
    }
    // The TLS layer's own locations do not change while the process runs.
    static const SystemAuthorities system = system_authorities();
    auto trust = choose_trust_bundle(settings.extra_authority_file, system);
    if (!trust) {
        return std::unexpected(builder_error);
    }
    if (settings.no_proxy) {
        return HttpClient(library, std::move(settings), *std::move(trust), std::nullopt,
                          std::nullopt);
    }
    if (settings.proxy) {
        auto proxy = normalise_proxy_address(*settings.proxy);
        if (!proxy) {
            return std::unexpected(builder_error);
        }
        return HttpClient(library, std::move(settings), *std::move(trust), std::move(proxy),
                          std::nullopt);
    }
    return HttpClient(library, std::move(settings), *std::move(trust), std::nullopt,
                      read_proxy_environment());
}

std::expected<ResponseHead, HttpError>
HttpClient::get(const url::Url& url, const HeaderMap& headers, std::uint64_t body_limit,
                const std::function<bool(const ResponseHead&)>& on_head,
                const std::function<void(std::span<const std::uint8_t>)>& on_chunk) const {
    const std::string& href = url.href();
    const HttpError builder_error{HttpErrorKind::builder, href, {}};
    if ((url.scheme() != http_scheme && url.scheme() != https_scheme) || url.host().empty()) {
        return std::unexpected(builder_error);
    }
    const CurlLibrary* library = library_;
    if (library == nullptr) {
        return std::unexpected(builder_error);
    }
    auto header_list = build_header_list(*library, settings_.default_headers, headers, href);
    if (!header_list) {
        return std::unexpected(header_list.error());
    }
    const CurlHandle handle(library->easy_init(), library->easy_cleanup);
    if (!handle) {
        return std::unexpected(builder_error);
    }
    CURL* curl = handle.get();
    Exchange exchange(*library, curl, body_limit, on_head, on_chunk);

    library->easy_setopt(curl, CURLOPT_URL, href.c_str());
    library->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    library->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    library->easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects);
    library->easy_setopt(curl, CURLOPT_USERAGENT, settings_.user_agent.c_str());
    library->easy_setopt(curl, CURLOPT_HTTPHEADER, header_list->get());
    library->easy_setopt(curl, CURLOPT_HEADERFUNCTION, &take_header_line);
    library->easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    library->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &take_body_bytes);
    library->easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);

    if (settings_.timeout) {
        library->easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(settings_.timeout->count()));
    }

    // Proxies are chosen here, so libcurl never reads the environment on its own.
    std::optional<std::string> proxy = proxy_;
    std::string exempt_hosts = no_exempt_hosts;
    if (environment_) {
        proxy = environment_proxy_for(*environment_, url.scheme());
        exempt_hosts = environment_->no_proxy.value_or(no_exempt_hosts);
    }
    // Without certificate verification any certificate is accepted, whatever host it names.
    const bool verify_host = settings_.verify_certificates && settings_.verify_hostnames;
    // A setting that libcurl refuses here would leave the request less guarded than asked for.
    const bool guarded =
        library->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, web_protocols) == CURLE_OK &&
        library->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols(url.scheme())) ==
            CURLE_OK &&
        library->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER,
                             settings_.verify_certificates ? 1L : 0L) == CURLE_OK &&
        library->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify_host ? 2L : 0L) == CURLE_OK &&
        apply_trust_bundle(*library, curl, trust_) &&
        library->easy_setopt(curl, CURLOPT_PROXY, proxy ? proxy->c_str() : proxy_disabled) ==
            CURLE_OK &&
        library->easy_setopt(curl, CURLOPT_NOPROXY, exempt_hosts.c_str()) == CURLE_OK;
    if (!guarded) {
        return std::unexpected(builder_error);
    }
    // The proxy's answer to CONNECT is not the server's response: a refused or broken tunnel is a
    // request without a response, never a status of the server.
    library->easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    const CURLcode result = library->easy_perform(curl);
    if (result == CURLE_OK ||
        (result == CURLE_WRITE_ERROR && exchange.head_delivered && !exchange.body_wanted)) {
        exchange.deliver_head();
        return std::move(exchange.head);
    }
    // A Location that libcurl cannot parse is a redirect that cannot be followed.
    if (result == CURLE_TOO_MANY_REDIRECTS ||
        (result == CURLE_URL_MALFORMAT && exchange.redirect_head_complete)) {
        return std::unexpected(
            HttpError{HttpErrorKind::redirect, failed_url(*library, curl, url), {}});
    }
    // libcurl reports a reply that is not HTTP and a redirect to a scheme it may not follow with
    // the same code. The refused redirect shows in its Location, or, for one that libcurl took
    // as the address to ask, in the address asked last.
    if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        if (auto target = refused_redirect_target(exchange, url.scheme())) {
            return std::unexpected(HttpError{HttpErrorKind::redirect, *std::move(target), {}});
        }
        std::string address = failed_url(*library, curl, url);
        const auto kind = may_redirect_to(address, url.scheme()) ? HttpErrorKind::request
                                                                 : HttpErrorKind::redirect;
        return std::unexpected(HttpError{kind, std::move(address), {}});
    }
    if (exchange.head_delivered || exchange.final_head_complete) {
        if (!exchange.deliver_head()) {
            return std::move(exchange.head);
        }
        return std::unexpected(HttpError{HttpErrorKind::decode, {}, {}});
    }
    return std::unexpected(HttpError{HttpErrorKind::request, failed_url(*library, curl, url), {}});
}

} // namespace zelvo::http
