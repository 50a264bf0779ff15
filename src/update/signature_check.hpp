#pragma once

#include "update/update_error.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

namespace zelvo::update {

// Proves that `package` was signed with the maker's key. Both texts are Base64: the signature
// text of the release and the public-key text of the updater settings, each the whole minisign
// file. Fails with base64_invalid, signature_not_text (carrying the undecoded text) or
// signature_invalid.
std::expected<void, UpdateError> verify_package_signature(std::span<const std::uint8_t> package,
                                                          std::string_view signature_text,
                                                          std::string_view public_key_text);

} // namespace zelvo::update
