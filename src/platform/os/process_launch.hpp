#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Asks the system shell to open `file` with the verb "open", the parameter text, no working
// folder of its own and the window shown. Nothing is reported: the caller does not look at the
// answer. On Windows this is ShellExecuteW without an owner window. On POSIX systems the file is
// started as a detached process (own session, default signal handling) whose arguments are the
// parameter text split as a Windows program reads its command line; a start that fails is
// dropped.
void shell_open(const std::string& file, std::string_view parameters);

// The environment variable that names the Windows folder, the place of the program that runs MSI
// packages below it, and that program's name alone.
inline constexpr std::string_view system_root_variable = "SYSTEMROOT";
inline constexpr std::string_view msi_runner_below_system_root = "\\System32\\msiexec.exe";
inline constexpr std::string_view msi_runner_name = "msiexec.exe";

// The program that runs MSI packages: SYSTEMROOT (when set and valid Unicode, taken as it is)
// followed by "\System32\msiexec.exe", else "msiexec.exe".
std::string msi_runner_path();

} // namespace zelvo
