/*
 * Starts programs as detached processes and builds the path of the MSI runner. shell_open splits
 * the parameter text into strings, then builds a null-terminated argv whose entries point into
 * those strings and into `file`. Both must stay alive until posix_spawnp returns.
 * DetachedSpawnAttributes holds the spawn attributes for that one call and destroys them when it
 * goes out of scope.
 */
#include "platform/os/process_launch.hpp"

#include "platform/os/windows_command_line.hpp"
#include "platform/text/utf8.hpp"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <vector>

// The child receives this process's current environment.
extern char** environ;

namespace zelvo {
namespace {

// Attributes of a process that starts afresh: a session of its own, so the end of ours or of
// our terminal does not take it along, an empty signal mask and default signal handling.
class DetachedSpawnAttributes {
public:
    DetachedSpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t empty;
        sigemptyset(&empty);
        posix_spawnattr_setsigmask(&attributes_, &empty);
        sigset_t all;
        sigfillset(&all);
        // SIGKILL and SIGSTOP are taken out of the set because their handling cannot be changed.
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                   POSIX_SPAWN_SETSIGDEF);
    }
    DetachedSpawnAttributes(const DetachedSpawnAttributes&) = delete;
    DetachedSpawnAttributes& operator=(const DetachedSpawnAttributes&) = delete;
    // Attributes that were set up by init are released here, and copying is deleted so that this
    // happens only once.
    ~DetachedSpawnAttributes() { posix_spawnattr_destroy(&attributes_); }

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace

void shell_open(const std::string& file, std::string_view parameters) {
    std::vector<std::string> arguments = split_windows_command_line(parameters);
    std::vector<char*> argv;
    // The two extra slots are for the program name and the terminating null pointer.
    argv.reserve(arguments.size() + 2);
    // posix_spawnp's argv type is char* const[], but the strings are only read.
    argv.push_back(const_cast<char*>(file.c_str()));
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const DetachedSpawnAttributes attributes;
    pid_t child = 0;
    // Because this is posix_spawnp, a `file` with no slash is looked up in PATH. The return value
    // and the child's id are ignored.
    posix_spawnp(&child, file.c_str(), nullptr, attributes.get(), argv.data(), environ);
}

std::string msi_runner_path() {
    const char* system_root = std::getenv(system_root_variable.data());
    // SYSTEMROOT text that is not valid UTF-8 is treated the same as an unset variable, and the
    // bare program name is used.
    if (system_root == nullptr || !is_valid_utf8(system_root)) {
        return std::string(msi_runner_name);
    }
    std::string path = system_root;
    path += msi_runner_below_system_root;
    return path;
}

} // namespace zelvo
