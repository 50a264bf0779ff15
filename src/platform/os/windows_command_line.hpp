#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// Splits the parameter part of a Windows command line (everything after the program name) into
// arguments the way CommandLineToArgvW reads it: blanks and tabs separate arguments outside
// double quotes; 2n backslashes before a double quote give n backslashes and the quote opens or
// closes a quoted part; 2n + 1 backslashes before a double quote give n backslashes and a literal
// quote; inside a quoted part two double quotes give one literal quote and close the part;
// other backslashes are literal.
std::vector<std::string> split_windows_command_line(std::string_view parameters);

} // namespace zelvo
