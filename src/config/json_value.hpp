#pragma once

#include <nlohmann/json.hpp>

namespace zelvo {

// A JSON value. Objects keep their members in a std::map, so keys iterate in ascending byte order
// (bytes compared as unsigned values, a proper prefix first).
using JsonValue = nlohmann::json;

} // namespace zelvo
