#pragma once

#include <string>
#include <string_view>

namespace zelvo::update {

// What the four placeholders of an endpoint stand for in one check.
struct PlaceholderValues {
    std::string current_version; // already percent-encoded
    std::string target;
    std::string arch;
    std::string bundle_type;
};

// The version text with every byte 0x00-0x1F, 0x7F, 0x80 and above, and '+' written as '%' and
// two upper-case hex digits.
std::string percent_encode_version(std::string_view version);

// Replaces every placeholder, the percent-encoded forms first, then the plain ones.
std::string fill_endpoint_placeholders(std::string_view endpoint, const PlaceholderValues& values);

} // namespace zelvo::update
