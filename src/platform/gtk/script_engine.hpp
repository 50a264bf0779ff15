#pragma once

namespace zelvo::gtk {

// The web engine's script engine installs its own fault handlers once per process, over the
// handlers in place, when the first script context of the process is made. In this process that
// happens when the first page message arrives, handed over as a script value; setting the engine
// up any earlier would cost its memory for the whole run. The window host reports every message
// it receives, and the first report runs the step given here.
using ScriptEngineStep = void (*)();
void after_script_engine_start(ScriptEngineStep step);

// Called by the window host for each script value it receives; only the first call runs the step.
void note_script_engine_started();

} // namespace zelvo::gtk
