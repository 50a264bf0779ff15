/*
 * Reads the command line from /proc/self/cmdline, where each argument ends with a NUL byte, and
 * splits it into a list.
 */
#include "platform/window_shell/process_environment.hpp"

#include <fstream>
#include <iterator>

namespace zelvo::window_shell {
namespace {

constexpr const char* command_line_file = "/proc/self/cmdline";

} // namespace

ProcessEnvironment current_process_environment() {
    std::ifstream file(command_line_file, std::ios::binary);
    // If the file cannot be opened the text is empty, and the list stays empty.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ProcessEnvironment environment;
    std::size_t start = 0;
    while (start < text.size()) {
        // For "a\0bc\0" the pieces are "a" and "bc"; start then equals the size, so the final NUL
        // adds no empty argument. A last piece without a NUL gets npos, substr takes the rest, and
        // the loop breaks.
        const std::size_t end = text.find('\0', start);
        environment.arguments.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return environment;
}

} // namespace zelvo::window_shell
