// The Windows side of platform/window_shell/process_environment.hpp: the process's own command
// line, split as the C runtime would split it.
#include "platform/window_shell/process_environment.hpp"

#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

#include <memory>

namespace zelvo::window_shell {
namespace {

struct LocalMemoryRelease {
    void operator()(wchar_t** block) const { ::LocalFree(block); }
};

} // namespace

ProcessEnvironment current_process_environment() {
    ProcessEnvironment environment;
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalMemoryRelease> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!arguments) {
        return environment;
    }
    for (int index = 0; index < count; ++index) {
        environment.arguments.push_back(win32::to_utf8_lossy(arguments.get()[index]));
    }
    return environment;
}

} // namespace zelvo::window_shell
