#include "platform/gtk/script_engine.hpp"

#include <jsc/jsc.h>

namespace zelvo::gtk {
namespace {

void no_step() {}

ScriptEngineStep before_start = no_step;
ScriptEngineStep after_start = no_step;
bool started = false;

} // namespace

void surround_script_engine_start(ScriptEngineStep before, ScriptEngineStep after) {
    before_start = before;
    after_start = after;
}

void start_script_engine_once() {
    if (started) {
        return;
    }
    started = true;
    before_start();
    // The first script context finalises the engine's process-wide set-up; the context itself
    // is not needed.
    g_object_unref(jsc_context_new());
    after_start();
}

} // namespace zelvo::gtk
