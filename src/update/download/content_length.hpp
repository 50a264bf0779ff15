#pragma once

#include "platform/http/http_client.hpp"

#include <cstdint>
#include <optional>

namespace zelvo::update {

// The response's length as the download reports it to its progress callback: the first
// Content-Length field, one optional leading "+" then decimal digits that fit 64 bits. Any other
// value, or no field, gives no length. The length never limits or checks the download.
std::optional<std::uint64_t> content_length_of(const http::HeaderMap& headers);

} // namespace zelvo::update
