/*
 * Builds an update check's endpoint URL by replacing the four placeholders, each in a
 * percent-encoded and a plain spelling, with that check's values. The version text is
 * percent-encoded first so that it can sit inside a URL.
 */
#include "update/check/endpoint_url.hpp"

#include <array>
#include <fmt/format.h>
#include <utility>

namespace zelvo::update {
namespace {

constexpr std::string_view encoded_current_version = "%7B%7Bcurrent_version%7D%7D";
constexpr std::string_view encoded_target = "%7B%7Btarget%7D%7D";
constexpr std::string_view encoded_arch = "%7B%7Barch%7D%7D";
constexpr std::string_view encoded_bundle_type = "%7B%7Bbundle_type%7D%7D";
constexpr std::string_view plain_current_version = "{{current_version}}";
constexpr std::string_view plain_target = "{{target}}";
constexpr std::string_view plain_arch = "{{arch}}";
constexpr std::string_view plain_bundle_type = "{{bundle_type}}";

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not replaced again and the loop ends.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// Printable ASCII passes through except '+'. Example: "1.2.0+beta" becomes "1.2.0%2Bbeta".
bool needs_encoding(unsigned char byte) {
    return byte <= 0x1f || byte >= 0x7f || byte == '+';
}

} // namespace

std::string percent_encode_version(std::string_view version) {
    std::string encoded;
    for (const char c : version) {
        const auto byte = static_cast<unsigned char>(c);
        if (needs_encoding(byte)) {
            encoded += fmt::format("%{:02X}", byte);
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string fill_endpoint_placeholders(std::string_view endpoint, const PlaceholderValues& values) {
    // The eight pairs run in turn, each over the whole text. Example:
    // "latest-{{target}}-{{arch}}.json" with target "linux" and arch "x86_64" becomes
    // "latest-linux-x86_64.json".
    const std::array<std::pair<std::string_view, std::string_view>, 8> replacements = {{
        {encoded_current_version, values.current_version},
        {encoded_target, values.target},
        {encoded_arch, values.arch},
        {encoded_bundle_type, values.bundle_type},
        {plain_current_version, values.current_version},
        {plain_target, values.target},
        {plain_arch, values.arch},
        {plain_bundle_type, values.bundle_type},
    }};
    std::string text(endpoint);
    for (const auto& [placeholder, value] : replacements) {
        replace_all(text, placeholder, value);
    }
    return text;
}

} // namespace zelvo::update
