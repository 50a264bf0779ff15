#include "platform/os/standard_streams.hpp"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr const char* null_device = "/dev/null";

bool is_closed(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void open_closed_standard_streams() {
    // In this order every lower standard descriptor is open already, so open() gives the closed
    // one: the lowest free number. Not close-on-exec, so that an installer inherits it.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (is_closed(descriptor)) {
            (void)::open(null_device, descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}

} // namespace zelvo
