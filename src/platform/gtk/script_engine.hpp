#pragma once

namespace zelvo::gtk {

// The web engine's script engine installs its own fault handlers once per process, over the
// handlers in place, when the process makes its first script context. This makes one (and lets
// it go) at once, so that handlers installed after this call stay above the engine's for the
// whole run, whenever the web engine first uses its script engine.
void start_script_engine();

} // namespace zelvo::gtk
