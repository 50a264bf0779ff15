/*
 * Stores the command-line arguments in one function-local static vector. Readers get a copy of it,
 * not a reference.
 */
#include "platform/os/process_arguments.hpp"

namespace zelvo {
namespace {

// The vector is built on first use, so it exists before any caller reaches it.
std::vector<std::string>& recorded_arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

void record_process_arguments(int argc, const char* const* argv) {
    // Each argv entry becomes a std::string, and any earlier recording is replaced.
    recorded_arguments().assign(argv, argv + argc);
}

std::vector<std::string> process_arguments() {
    return recorded_arguments();
}

} // namespace zelvo
