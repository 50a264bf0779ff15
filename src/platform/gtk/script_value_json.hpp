#pragma once

#include "config/json_value.hpp"

#include <cstddef>
#include <optional>

typedef struct _JSCValue JSCValue;

namespace zelvo::gtk {

// The bounds of one conversion: how deep arrays and objects nest (the value itself being the
// first level), how many values are visited and how many bytes of JSON are written. A value
// reached along two paths is visited twice, so the bounds, not the paths, limit the work.
inline constexpr std::size_t script_value_depth_limit = 128;
inline constexpr std::size_t script_value_count_limit = 100'000;
inline constexpr std::size_t script_value_byte_limit = 8 * 1024 * 1024;

// The value as JSON.stringify writes it (members that are undefined or functions left out, such
// elements null, numbers that are not finite null), or nothing when it exceeds a bound. Arrays
// and typed arrays are measured by their length before any element is visited.
std::optional<JsonValue> script_value_to_json(JSCValue* value);

} // namespace zelvo::gtk
