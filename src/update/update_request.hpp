#pragma once

#include "platform/http/http_client.hpp"
#include "update/updater_options.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::update {

// The User-Agent of every request the updater sends: its component name, '/', the program's
// version.
std::string updater_product_token();

// What one request of the updater is sent with.
struct UpdateRequest {
    http::HeaderMap headers;
    http::ClientSettings client;
};

// The configured headers, with Accept `media_type` added when they name no Accept; the client's
// defaults with the updater's User-Agent, its TLS switches, the time limit, its proxy choice and
// the build's extra certificate authority, then whatever the customizer makes of them.
UpdateRequest update_request(const UpdaterOptions& options,
                             std::optional<std::chrono::milliseconds> timeout,
                             std::string_view media_type);

} // namespace zelvo::update
