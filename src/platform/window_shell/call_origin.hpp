#pragma once

#include "config/app_settings.hpp"
#include "config/permission_authority.hpp"
#include "platform/url/url.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::window_shell {

// Host of the shell's built-in content address; its scheme is https for https documents and
// http for all others.
inline constexpr std::string_view builtin_content_host = "zelvo.localhost";

// The addresses whose documents count as the shell's own content.
struct ContentAddresses {
    std::string builtin_host{builtin_content_host};
    std::optional<url::Url> frontend;   // the application's frontend address, when it has one
    std::vector<std::string> protocols; // names of the shell's registered protocols
};

// The frontend address comes from the build section's frontend location when that is a URL.
ContentAddresses content_addresses_of(const AppSettings& settings);

// Local for the shell's own content, Remote (with the address) for every other document; a
// document without a parsable address is Remote without one.
CallOrigin judge_call_origin(const std::optional<url::Url>& document,
                             const ContentAddresses& content);

} // namespace zelvo::window_shell
