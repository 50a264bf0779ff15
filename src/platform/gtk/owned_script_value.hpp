#pragma once

#include <jsc/jsc.h>
#include <memory>

namespace zelvo::gtk {

struct ScriptValueRelease {
    void operator()(JSCValue* value) const { g_object_unref(value); }
};

// A reference to a script value, given up when released.
using OwnedScriptValue = std::unique_ptr<JSCValue, ScriptValueRelease>;

} // namespace zelvo::gtk
