#pragma once

#include <string>
#include <vector>

namespace zelvo::window_shell {

// The process environment, kept as a managed service: the process's command-line arguments,
// the program's own path first.
struct ProcessEnvironment {
    std::vector<std::string> arguments;
};

ProcessEnvironment current_process_environment();

} // namespace zelvo::window_shell
