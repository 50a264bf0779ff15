/*
 * Splits a parameter string into arguments in a single pass. It skips separators, then builds one
 * argument until it reaches an unquoted separator or the end of the text. Runs of backslashes are
 * counted and resolved against a following quote, and each quote toggles quoting.
 */
#include "platform/os/windows_command_line.hpp"

#include <cstddef>

namespace zelvo {
namespace {

bool is_separator(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> split_windows_command_line(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (true) {
        while (at < parameters.size() && is_separator(parameters[at])) {
            ++at;
        }
        // Empty or blank-only input gives no arguments, and trailing blanks add no empty argument.
        if (at == parameters.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        // While inside quotes, blanks and tabs become part of the argument.
        while (at < parameters.size() && (quoted || !is_separator(parameters[at]))) {
            const char c = parameters[at];
            if (c == '\\') {
                std::size_t end = at;
                while (end < parameters.size() && parameters[end] == '\\') {
                    ++end;
                }
                const std::size_t count = end - at;
                // For example, three backslashes before a quote give one backslash and a literal
                // quote, and the quote is consumed.
                if (end < parameters.size() && parameters[end] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++end;
                    }
                } else {
                    // Backslashes not followed by a quote are kept, all of them.
                    argument.append(count, '\\');
                }
                at = end;
                continue;
            }
            if (c == '"') {
                // Inside quotes, two quotes add one literal quote and the toggle below then closes
                // the part. For example, "a""b" yields a"b.
                if (quoted && at + 1 < parameters.size() && parameters[at + 1] == '"') {
                    argument += '"';
                    ++at;
                }
                quoted = !quoted;
                ++at;
                continue;
            }
            argument += c;
            ++at;
        }
        // Two quotes and nothing else still push an argument, which is empty.
        arguments.push_back(std::move(argument));
    }
}

} // namespace zelvo
