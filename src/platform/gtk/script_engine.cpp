/*
 * Keeps one process-wide step and a started flag, so the step registered before the first report
 * runs exactly once.
 */
#include "platform/gtk/script_engine.hpp"

namespace zelvo::gtk {
namespace {

void no_step() {}

ScriptEngineStep step_after_start = no_step;
bool started = false;

} // namespace

void after_script_engine_start(ScriptEngineStep step) {
    step_after_start = step;
}

void note_script_engine_started() {
    if (started) {
        return;
    }
    started = true;
    step_after_start();
}

} // namespace zelvo::gtk
