#pragma once

#include <csignal>

namespace zelvo {

// Makes `ours` the process's handler of SIGSEGV and SIGBUS from now on. Whoever sets a handler for
// either signal afterwards, through sigaction, sets the handler below ours instead (the web
// engine's script engine does so whenever it first starts) and is told of that one as the
// previous handler; ours stays on top and hands on each fault it does not take.
void hold_fault_handlers(const struct sigaction& ours);

// The handler below ours for SIGSEGV or SIGBUS.
struct sigaction fault_handler_below(int signal);

// Leaves `signal` to the default action in the kernel, in place of ours: the next fault ends the
// process as it would have without any handler.
void restore_default_fault_action(int signal);

} // namespace zelvo
