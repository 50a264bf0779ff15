/*
 * Builds a Url's serialisation from a parsed UrlRecord in one pass, noting where each component
 * starts or ends, and answers component queries as views into that text. from_record first sums
 * the exact length with serialised_size, so the text is reserved once and every 32-bit offset
 * fits. The accessors rely on separators at fixed places: ':' just after host_end_ when there is a
 * port, '?' at path_end_ when there is a query, '#' at query_end_ when there is a fragment.
 */
#include "platform/url/url.hpp"

#include "platform/url/scheme.hpp"
#include "platform/url/url_record.hpp"

#include <limits>

namespace zelvo::url {
namespace {

constexpr std::string_view opaque_origin = "null";
constexpr std::string_view blob_scheme = "blob";

std::uint32_t offset(const std::string& text) {
    return static_cast<std::uint32_t>(text.size());
}

bool includes_credentials(const detail::UrlRecord& record) {
    return !record.username.empty() || !record.password.empty();
}

// The "/." that keeps a host-less path starting with an empty segment from reading as a host.
bool needs_path_guard(const detail::UrlRecord& record) {
    return !record.host && !record.opaque_path && record.path.starts_with("//");
}

std::size_t serialised_size(const detail::UrlRecord& record, std::size_t port_digits) {
    std::size_t size = record.scheme.size() + 1 + record.path.size();
    if (record.host) {
        size += 2 + record.host->size();
        if (includes_credentials(record)) {
            size += record.username.size() + 1;
            if (!record.password.empty()) {
                size += 1 + record.password.size();
            }
        }
        if (record.port) {
            size += 1 + port_digits;
        }
    }
    if (needs_path_guard(record)) {
        size += 2;
    }
    if (record.query) {
        size += 1 + record.query->size();
    }
    if (record.fragment) {
        size += 1 + record.fragment->size();
    }
    return size;
}

} // namespace

std::expected<Url, ParseError> Url::from_record(const detail::UrlRecord& record) {
    const std::string port_text = record.port ? std::to_string(*record.port) : std::string();
    const std::size_t size = serialised_size(record, port_text.size());
    // Checked before any text is built, so each later offset() cast to 32 bits keeps its value.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(ParseError::overflow);
    }
    Url url;
    std::string& href = url.href_;
    href.reserve(size);
    href += record.scheme;
    url.scheme_end_ = offset(href);
    href.push_back(':');
    if (record.host) {
        href += "//";
        url.username_start_ = offset(href);
        if (includes_credentials(record)) {
            href += record.username;
            url.username_end_ = offset(href);
            if (!record.password.empty()) {
                href.push_back(':');
                url.password_start_ = offset(href);
                href += record.password;
            } else {
                url.password_start_ = offset(href);
            }
            url.password_end_ = offset(href);
            href.push_back('@');
        } else {
            // Without credentials the four bounds meet just after "//", so username() and
            // password() are empty views.
            url.username_end_ = url.password_start_ = url.password_end_ = url.username_start_;
        }
        url.host_start_ = offset(href);
        href += *record.host;
        url.host_end_ = offset(href);
        if (record.port) {
            href.push_back(':');
            href += port_text;
        }
    } else {
        // Without a host every authority bound sits just after the ':', so host() and
        // host_and_port() are empty.
        url.username_start_ = url.username_end_ = url.password_start_ = url.password_end_ =
            url.host_start_ = url.host_end_ = offset(href);
    }
    url.port_end_ = offset(href);
    // The guard goes in before path_start_ is taken, so pathname() reads only the path: scheme "s"
    // with no host and path "//x" gives href "s:/.//x" and pathname "//x".
    if (needs_path_guard(record)) {
        href += "/.";
    }
    url.path_start_ = offset(href);
    href += record.path;
    url.path_end_ = offset(href);
    if (record.query) {
        href.push_back('?');
        href += *record.query;
    }
    // Equals path_end_ when there is no query; fragment() and hash() start from here, one byte on
    // to skip the '#'.
    url.query_end_ = offset(href);
    if (record.fragment) {
        href.push_back('#');
        href += *record.fragment;
    }
    url.port_ = record.port;
    url.has_host_ = record.host.has_value();
    url.opaque_path_ = record.opaque_path;
    url.has_query_ = record.query.has_value();
    url.has_fragment_ = record.fragment.has_value();
    url.special_ = detail::is_special_scheme(record.scheme);
    return url;
}

std::string_view Url::port_text() const {
    if (!port_) {
        return {};
    }
    return view(host_end_ + 1, port_end_);
}

std::optional<std::string_view> Url::query() const {
    if (!has_query_) {
        return std::nullopt;
    }
    return view(path_end_ + 1, query_end_);
}

std::optional<std::string_view> Url::fragment() const {
    if (!has_fragment_) {
        return std::nullopt;
    }
    return view(query_end_ + 1, offset(href_));
}

std::string_view Url::search() const {
    // A lone "?" makes query_end_ equal path_end_ + 1; then search() is "" while query() gives an
    // empty text.
    if (!has_query_ || query_end_ == path_end_ + 1) {
        return {};
    }
    return view(path_end_, query_end_);
}

std::string_view Url::hash() const {
    if (!has_fragment_ || offset(href_) == query_end_ + 1) {
        return {};
    }
    return view(query_end_, offset(href_));
}

std::string Url::origin() const {
    // A blob URL takes the origin of the URL in its path, only when that parses with scheme http
    // or https; anything else gives "null".
    if (scheme() == blob_scheme) {
        const auto inner = parse_url(pathname());
        if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) {
            return inner->origin();
        }
        return std::string(opaque_origin);
    }
    if (!special_ || scheme() == detail::file_scheme) {
        return std::string(opaque_origin);
    }
    std::string serialised(scheme());
    serialised += "://";
    // A port equal to the scheme's default is not stored, so host_and_port() shows a port only
    // when it differs.
    serialised += host_and_port();
    return serialised;
}

} // namespace zelvo::url
