#pragma once

namespace zelvo {

// Ends the whole process with the status, from any thread; does not return. The lines queued for
// the standard error stream are written first, as long as the stream takes them, and the C streams
// are flushed; destructors of static objects and exit handlers do not run, because the other
// threads (the window event loop among them) still use what they would tear down.
[[noreturn]] void exit_process(int status);

} // namespace zelvo
