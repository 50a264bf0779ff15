#include "platform/os/exit_process.hpp"

#include <cstdio>
#include <unistd.h>

namespace zelvo {

void exit_process(int status) {
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace zelvo
