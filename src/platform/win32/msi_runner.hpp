#pragma once

#include <string>

namespace zelvo::win32 {

// The program that runs MSI packages: SYSTEMROOT followed by "\System32\msiexec.exe" when that
// variable is set and valid Unicode (taken as it is), else "msiexec.exe".
std::string msi_runner_path();

} // namespace zelvo::win32
