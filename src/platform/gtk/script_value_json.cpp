/*
 * Converts a script value to JSON as JSON.stringify would, charging every value and every written
 * byte to one BoundedConversion's counters. Each container is charged for all its children before
 * any child is visited. Each child then charges its own bytes when convert reaches it. A
 * conversion therefore stops as soon as a total or the nesting depth would pass its bound. On that
 * failure the whole result is dropped and script_value_to_json returns nullopt.
 */
#include "platform/gtk/script_value_json.hpp"

#include "platform/gtk/script_value.hpp"

#include <cmath>
#include <cstring>
#include <jsc/jsc.h>
#include <memory>
#include <string>

namespace zelvo::gtk {
namespace {

struct StringsRelease {
    void operator()(gchar** names) const { g_strfreev(names); }
};
using OwnedNames = std::unique_ptr<gchar*, StringsRelease>;

// Bytes counted for every value (a number or a literal, say) and for the punctuation around an
// element or a member.
constexpr std::size_t value_bytes = 8;
// Punctuation charge for each element or member. An array of 3 elements is charged 12 bytes up
// front, and each object member is also charged its name's length.
constexpr std::size_t member_bytes = 4;
// Integers up to this magnitude are exact in a double.
constexpr double exact_integer_limit = 9007199254740992.0;

bool is_left_out(JSCValue* value) {
    return jsc_value_is_undefined(value) || jsc_value_is_function(value);
}

JsonValue number_json(double number) {
    if (!std::isfinite(number)) {
        return nullptr;
    }
    // Whole numbers below 2^53 in magnitude become int64, so they print without a fraction. For
    // example, 3.0 becomes 3, while 1e16 and 0.5 stay doubles.
    if (std::trunc(number) == number && std::fabs(number) < exact_integer_limit) {
        return static_cast<std::int64_t>(number);
    }
    return number;
}

// Every value is counted once by what holds it (the top one by the conversion), before it is
// looked at: an array by its length, an object by its names, so that nothing is walked past the
// bounds.
class BoundedConversion {
public:
    std::optional<JsonValue> convert_top(JSCValue* value) {
        // The top value is counted here, because no container counts it.
        if (!take(1, 0)) {
            return std::nullopt;
        }
        return convert(value, 0);
    }

private:
    std::optional<JsonValue> convert(JSCValue* value, std::size_t depth) {
        if (!take(0, value_bytes)) {
            return std::nullopt;
        }
        if (jsc_value_is_string(value)) {
            return string_json(value);
        }
        if (jsc_value_is_number(value)) {
            return number_json(jsc_value_to_double(value));
        }
        if (jsc_value_is_boolean(value)) {
            return JsonValue(jsc_value_to_boolean(value) != FALSE);
        }
        if (!jsc_value_is_object(value) || jsc_value_is_function(value)) {
            return nullptr;
        }
        // Depth counts the containers entered from the top. Containers at depths 0 through 127 are
        // converted, and one at 128 fails the whole conversion. Scalars at any depth are fine.
        if (depth == script_value_depth_limit) {
            return std::nullopt;
        }
        if (jsc_value_is_array(value)) {
            return array_json(value, depth + 1);
        }
        return object_json(value, depth + 1);
    }

    // Compares against the space left rather than summing, so the test itself cannot overflow. On
    // failure nothing is charged.
    bool take(std::size_t values, std::size_t bytes) {
        if (values > script_value_count_limit - values_ ||
            bytes > script_value_byte_limit - bytes_) {
            return false;
        }
        values_ += values;
        bytes_ += bytes;
        return true;
    }

    std::optional<JsonValue> string_json(JSCValue* value) {
        std::string text = script_string_bytes(value);
        if (!take(0, text.size())) {
            return std::nullopt;
        }
        return JsonValue(std::move(text));
    }

    std::optional<JsonValue> array_json(JSCValue* array, std::size_t depth) {
        const OwnedScriptValue length_value(jsc_value_object_get_property(array, "length"));
        const double length = jsc_value_to_double(length_value.get());
        // The length is checked as a double before the cast, so NaN, negative or huge lengths fail
        // without an out-of-range conversion. For example, with 99,990 values already counted, a
        // length of 11 fails.
        if (!(length >= 0) || length > static_cast<double>(script_value_count_limit - values_)) {
            return std::nullopt;
        }
        const auto count = static_cast<std::size_t>(length);
        // Each element is charged 1 value and 4 bytes before any is read. An element that is kept
        // also pays 8 bytes in convert.
        if (!take(count, count * member_bytes)) {
            return std::nullopt;
        }
        JsonValue json = JsonValue::array();
        for (std::size_t index = 0; index < count; ++index) {
            const OwnedScriptValue element(jsc_value_object_get_property_at_index(array, index));
            // Undefined and function elements become null, as JSON.stringify writes them, and are
            // charged nothing further.
            if (is_left_out(element.get())) {
                json.push_back(nullptr);
                continue;
            }
            auto converted = convert(element.get(), depth);
            if (!converted) {
                return std::nullopt;
            }
            json.push_back(std::move(*converted));
        }
        return json;
    }

    std::optional<JsonValue> object_json(JSCValue* object, std::size_t depth) {
        // A typed array's length is checked before its names are enumerated, so an oversized one
        // fails before any per-element listing is made.
        if (jsc_value_is_typed_array(object) &&
            jsc_value_typed_array_get_length(object) > script_value_count_limit - values_) {
            return std::nullopt;
        }
        const OwnedNames names(jsc_value_object_enumerate_properties(object));
        const std::size_t count = names ? g_strv_length(names.get()) : 0;
        // Every enumerated name is charged as a value, including names skipped below as undefined
        // or functions.
        if (!take(count, 0)) {
            return std::nullopt;
        }
        JsonValue json = JsonValue::object();
        for (gchar** name = names.get(); name != nullptr && *name != nullptr; ++name) {
            const OwnedScriptValue member(jsc_value_object_get_property(object, *name));
            if (is_left_out(member.get())) {
                continue;
            }
            // Only members that are kept pay for their name and punctuation.
            if (!take(0, std::strlen(*name) + member_bytes)) {
                return std::nullopt;
            }
            auto converted = convert(member.get(), depth);
            if (!converted) {
                return std::nullopt;
            }
            json[*name] = std::move(*converted);
        }
        return json;
    }

    std::size_t values_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace

std::optional<JsonValue> script_value_to_json(JSCValue* value) {
    return BoundedConversion().convert_top(value);
}

} // namespace zelvo::gtk
