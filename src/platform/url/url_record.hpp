#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo::url::detail {

// The components of a URL while it is parsed, each already percent-encoded ASCII.
struct UrlRecord {
    std::string scheme;
    std::string username;
    std::string password;
    std::optional<std::string> host; // serialised; "" is the empty host
    std::optional<std::uint16_t> port;
    // A list path is held serialised ("/a/b", "" for no segments); an opaque path as its text.
    std::string path;
    bool opaque_path = false;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

} // namespace zelvo::url::detail
