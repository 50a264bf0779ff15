/*
 * Turns start addresses into the page-address variant and builds the program's main window.
 * page_address_from_text parses text as a URL, sorts a parsed URL by scheme through
 * page_address_from_url, and keeps unparsable text as an app path. build_main_window sorts the
 * built-in start address the same way, but it reports a parse failure instead of falling back.
 */
#include "config/window_definition.hpp"

#include "build_config.hpp"

#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view main_window_title = "Zelvo";
constexpr double main_window_width = 1400.0;
constexpr double main_window_height = 900.0;
constexpr double main_window_min_width = 900.0;
constexpr double main_window_min_height = 600.0;

constexpr std::string_view http_scheme = "http";
constexpr std::string_view https_scheme = "https";

PageAddress page_address_from_url(url::Url parsed) {
    // Only the exact scheme texts http and https count as external; every other scheme becomes a
    // custom-scheme URL.
    if (parsed.scheme() == http_scheme || parsed.scheme() == https_scheme) {
        return ExternalUrl{std::move(parsed)};
    }
    return CustomSchemeUrl{std::move(parsed)};
}

} // namespace

PageAddress page_address_from_text(std::string_view text) {
    auto parsed = url::parse_url(text);
    if (!parsed) {
        return AppPath{std::string(text)};
    }
    return page_address_from_url(std::move(*parsed));
}

WindowDefinition default_window_definition() {
    return WindowDefinition{};
}

// Starts from the shell defaults and overrides only the start address, title, size and minimum
// size. Here a start address that does not parse is an error, not an app path.
std::expected<WindowDefinition, url::ParseError> build_main_window() {
    WindowDefinition window;
    auto start_url = url::parse_url(build_config::start_url);
    if (!start_url) {
        return std::unexpected(start_url.error());
    }
    window.start_url = page_address_from_url(std::move(*start_url));
    window.title = std::string(main_window_title);
    window.width = main_window_width;
    window.height = main_window_height;
    window.min_width = main_window_min_width;
    window.min_height = main_window_min_height;
    return window;
}

} // namespace zelvo
