#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::url {

// Why a text is not a URL.
enum class ParseError {
    empty_host,
    invalid_international_domain_name,
    invalid_port,
    invalid_ipv4_address,
    invalid_ipv6_address,
    invalid_domain_character,
    relative_url_without_base,
    relative_url_with_cannot_be_a_base_base,
    set_host_on_cannot_be_a_base_url, // for host setters; parse_url never gives it
    overflow,
};

// The display text of a failure kind: "empty host", "invalid port number", ...
std::string_view describe_parse_error(ParseError error);

namespace detail {
struct UrlRecord;
}

class Url;

// Parses `input` (UTF-8; ill-formed sequences read as U+FFFD) as a WHATWG URL, resolving it
// against `base` when given.
std::expected<Url, ParseError> parse_url(std::string_view input, const Url* base = nullptr);

// A parsed WHATWG URL record, held as its serialisation with the bounds of each component.
class Url {
public:
    const std::string& href() const { return href_; }
    std::string_view scheme() const { return view(0, scheme_end_); }
    std::string_view protocol() const { return view(0, scheme_end_ + 1); } // with ':'
    std::string_view username() const { return view(username_start_, username_end_); }
    std::string_view password() const { return view(password_start_, password_end_); }
    // Serialised host, "" when there is none; an IPv6 address comes in brackets.
    std::string_view host() const { return view(host_start_, host_end_); }
    std::string_view hostname() const { return host(); }
    // Host followed by ':' and the port when there is one.
    std::string_view host_and_port() const { return view(host_start_, port_end_); }
    bool has_host() const { return has_host_; }
    // Absent when the URL has no port or the scheme's default port.
    std::optional<std::uint16_t> port() const { return port_; }
    std::string_view port_text() const;
    std::string_view pathname() const { return view(path_start_, path_end_); }
    bool has_opaque_path() const { return opaque_path_; }
    // The query without '?'; absent when the URL has none.
    std::optional<std::string_view> query() const;
    // The fragment without '#'; absent when the URL has none.
    std::optional<std::string_view> fragment() const;
    std::string_view search() const; // "?x", or "" for an absent or empty query
    std::string_view hash() const;   // "#x", or "" for an absent or empty fragment
    std::string origin() const;      // ASCII serialisation, "null" for an opaque origin
    bool is_special() const { return special_; }

    friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

private:
    Url() = default;
    // Serialises a record; fails with `overflow` when the text would pass 4 GiB.
    static std::expected<Url, ParseError> from_record(const detail::UrlRecord& record);
    friend std::expected<Url, ParseError> parse_url(std::string_view input, const Url* base);

    std::string_view view(std::uint32_t begin, std::uint32_t end) const {
        return std::string_view(href_).substr(begin, end - begin);
    }

    std::string href_;
    std::uint32_t scheme_end_ = 0;
    std::uint32_t username_start_ = 0;
    std::uint32_t username_end_ = 0;
    std::uint32_t password_start_ = 0;
    std::uint32_t password_end_ = 0;
    std::uint32_t host_start_ = 0;
    std::uint32_t host_end_ = 0;
    std::uint32_t port_end_ = 0;
    std::uint32_t path_start_ = 0;
    std::uint32_t path_end_ = 0;
    std::uint32_t query_end_ = 0; // equals path_end_ when there is no query
    std::optional<std::uint16_t> port_;
    bool has_host_ = false;
    bool opaque_path_ = false;
    bool has_query_ = false;
    bool has_fragment_ = false;
    bool special_ = false;
};

} // namespace zelvo::url
