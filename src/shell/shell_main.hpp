#pragma once

namespace zelvo {

// The program's entry proper, on the main thread: assembles the shell, builds the context on a
// thread of its own and runs the shell. Returns only if the shell comes back without an error;
// every start-up failure ends the process with status 101.
void shell_main();

} // namespace zelvo
