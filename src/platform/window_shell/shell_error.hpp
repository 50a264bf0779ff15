#pragma once

#include <string>

namespace zelvo::window_shell {

enum class ShellErrorKind {
    event_loop_closed, // a request could not reach the event loop: it has ended
    random_source,     // the call key could not be drawn
    configuration,     // a plug-in could not start from its settings
    display,           // the windowing system could not be opened
    window_creation,   // a configured window could not be created
    startup_hook,      // the startup hook reported a failure
};

struct ShellError {
    ShellErrorKind kind;
    std::string text;
};

ShellError event_loop_closed_error();

} // namespace zelvo::window_shell
