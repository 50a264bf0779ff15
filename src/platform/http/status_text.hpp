#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::http {

// The standard reason phrase of a final status outside 200-299, as in "Not Found".
std::optional<std::string_view> reason_phrase(std::uint16_t status);

// The code, one blank and its reason phrase: "404 Not Found", "599 <unknown status code>".
std::string status_text(std::uint16_t status);

} // namespace zelvo::http
