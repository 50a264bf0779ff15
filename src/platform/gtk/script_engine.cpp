#include "platform/gtk/script_engine.hpp"

#include <jsc/jsc.h>

namespace zelvo::gtk {

void start_script_engine() {
    g_object_unref(jsc_context_new());
}

} // namespace zelvo::gtk
