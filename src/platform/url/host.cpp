/*
 * Parses a URL host into its serialised form. A bracketed host is read as IPv6; otherwise an
 * opaque host is only checked and percent-encoded, while any other host is percent-decoded, must
 * be UTF-8, goes through IDNA ToASCII, is checked for forbidden characters and, when it ends in a
 * number, must parse as IPv4.
 */
#include "platform/url/host.hpp"

#include "platform/text/utf8.hpp"
#include "platform/url/idna.hpp"
#include "platform/url/ipv4.hpp"
#include "platform/url/ipv6.hpp"
#include "platform/url/percent_encode.hpp"

namespace zelvo::url::detail {
namespace {

bool is_forbidden_host_code_point(char c) {
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
        return true;
    default:
        return false;
    }
}

// The domain set adds the C0 controls, '%' and DEL to the host set.
bool is_forbidden_domain_code_point(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return is_forbidden_host_code_point(c) || byte <= 0x1F || c == '%' || byte == 0x7F;
}

template <class Predicate> bool contains_any(std::string_view text, Predicate predicate) {
    for (char c : text) {
        if (predicate(c)) {
            return true;
        }
    }
    return false;
}

// An opaque host is refused only for the host set, not the wider domain set; what passes is
// percent-encoded with the C0 control set.
std::expected<std::string, ParseError> parse_opaque_host(std::string_view input) {
    if (contains_any(input, is_forbidden_host_code_point)) {
        return std::unexpected(ParseError::invalid_domain_character);
    }
    std::string out;
    out.reserve(input.size());
    append_encoded(out, input, EncodeSet::c0_control);
    return out;
}

} // namespace

std::expected<std::string, ParseError> parse_host(std::string_view input, bool opaque) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']')) {
            return std::unexpected(ParseError::invalid_ipv6_address);
        }
        // The brackets are stripped and the address written anew, so "[0:0::1]" becomes "[::1]".
        const std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address) {
            return std::unexpected(ParseError::invalid_ipv6_address);
        }
        return "[" + serialise_ipv6(*address) + "]";
    }
    if (opaque) {
        return parse_opaque_host(input);
    }
    // Decoding comes first, so percent-escapes in a domain are mapped and checked like the
    // characters they stand for.
    const std::string domain = percent_decode(input);
    if (!is_valid_utf8(domain)) {
        // Decoding would give U+FFFD, which no domain may hold.
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    auto ascii_domain = domain_to_ascii(domain);
    if (!ascii_domain) {
        return std::unexpected(ascii_domain.error());
    }
    // The check runs on the ToASCII result, so characters that the mapping turns into forbidden
    // ones are caught too.
    if (contains_any(*ascii_domain, is_forbidden_domain_code_point)) {
        return std::unexpected(ParseError::invalid_domain_character);
    }
    // "example.1" ends in a number, so it must parse as IPv4 and fails; "0x7f.1" gives 127.0.0.1.
    if (!ends_in_a_number(*ascii_domain)) {
        return ascii_domain;
    }
    const std::optional<std::uint32_t> address = parse_ipv4(*ascii_domain);
    if (!address) {
        return std::unexpected(ParseError::invalid_ipv4_address);
    }
    return serialise_ipv4(*address);
}

} // namespace zelvo::url::detail
