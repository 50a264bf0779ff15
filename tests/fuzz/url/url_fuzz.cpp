// The URL parser on any text, alone or against a base: the input up to its first NUL is the URL
// text, the rest (when there is a NUL) the base's text. Property: a parsed URL's href parses,
// without a base, to the same URL with the same components; a failure has its text.

#include "harness_support.hpp"
#include "platform/url/url.hpp"

#include <optional>

namespace {

using zelvo::fuzz::require;
using zelvo::url::Url;

void require_same_components(const Url& a, const Url& b) {
    require(a.href() == b.href(), "href parses to itself");
    require(a.scheme() == b.scheme(), "same scheme");
    require(a.username() == b.username(), "same username");
    require(a.password() == b.password(), "same password");
    require(a.host() == b.host() && a.has_host() == b.has_host(), "same host");
    require(a.port() == b.port() && a.port_text() == b.port_text(), "same port");
    require(a.host_and_port() == b.host_and_port(), "same host and port");
    require(a.pathname() == b.pathname() && a.has_opaque_path() == b.has_opaque_path(),
            "same path");
    require(a.query() == b.query() && a.search() == b.search(), "same query");
    require(a.fragment() == b.fragment() && a.hash() == b.hash(), "same fragment");
    require(a.origin() == b.origin(), "same origin");
    require(a.is_special() == b.is_special(), "same specialness");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = zelvo::fuzz::as_text(data, size);
    const std::size_t separator = input.find('\0');
    const std::string_view text = input.substr(0, separator);

    std::optional<Url> base;
    if (separator != std::string_view::npos) {
        auto parsed_base = zelvo::url::parse_url(input.substr(separator + 1));
        if (!parsed_base) {
            require(!zelvo::url::describe_parse_error(parsed_base.error()).empty(),
                    "a failure has its text");
            return 0;
        }
        base = std::move(*parsed_base);
    }

    const auto parsed = zelvo::url::parse_url(text, base ? &*base : nullptr);
    if (!parsed) {
        require(!zelvo::url::describe_parse_error(parsed.error()).empty(),
                "a failure has its text");
        return 0;
    }
    const auto reparsed = zelvo::url::parse_url(parsed->href());
    require(reparsed.has_value(), "href parses");
    require_same_components(*parsed, *reparsed);
    return 0;
}
