// Writes the arguments that the process environment reads of this program's command line, as
// UTF-8 each followed by a NUL byte, to the file that ZELVO_ARGUMENTS_RECORD names.
#include "platform/win32/environment.hpp"
#include "platform/window_shell/process_environment.hpp"

#include <filesystem>
#include <fstream>

int main() {
    const auto record = zelvo::win32::environment_variable(L"ZELVO_ARGUMENTS_RECORD");
    if (!record) {
        return 2;
    }
    std::ofstream file(std::filesystem::path(*record), std::ios::binary);
    for (const std::string& argument :
         zelvo::window_shell::current_process_environment().arguments) {
        file << argument << '\0';
    }
    return file.good() ? 0 : 1;
}
