#pragma once

#include <string>
#include <vector>

namespace zelvo {

// Keeps the process's command-line arguments, the program's own path first. main calls it once,
// before any other thread starts.
void record_process_arguments(int argc, const char* const* argv);

// The recorded arguments; empty before record_process_arguments has run.
std::vector<std::string> process_arguments();

} // namespace zelvo
