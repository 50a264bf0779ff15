#pragma once

#include <jsc/jsc.h>
#include <memory>
#include <string>

namespace zelvo::gtk {

struct ScriptValueRelease {
    void operator()(JSCValue* value) const { g_object_unref(value); }
};

// A reference to a script value, given up when released.
using OwnedScriptValue = std::unique_ptr<JSCValue, ScriptValueRelease>;

// The UTF-8 bytes of a string value, NUL characters included.
inline std::string script_string_bytes(JSCValue* string) {
    GBytes* bytes = jsc_value_to_string_as_bytes(string);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data != nullptr ? data : "", size);
    g_bytes_unref(bytes);
    return text;
}

} // namespace zelvo::gtk
