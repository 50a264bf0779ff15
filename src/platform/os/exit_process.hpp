#pragma once

namespace zelvo {

// Ends the whole process with the status, from any thread; does not return. The C streams are
// flushed first; destructors of static objects and exit handlers do not run, because the other
// threads (the window event loop among them) still use what they would tear down.
[[noreturn]] void exit_process(int status);

} // namespace zelvo
