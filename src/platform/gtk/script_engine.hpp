#pragma once

namespace zelvo::gtk {

// The web engine's script engine installs its own fault handlers once per process, over the
// handlers in place, when the first script context is created. WebKit creates one at a time of
// its own choosing after the first web view exists (one created earlier keeps pages from
// loading), so the window host has it happen at a known point instead: right after the first
// web view is created, between the two steps given here.
using ScriptEngineStep = void (*)();
void surround_script_engine_start(ScriptEngineStep before, ScriptEngineStep after);

// Called by the window host after it has created a web view; only the first call does anything.
void start_script_engine_once();

} // namespace zelvo::gtk
