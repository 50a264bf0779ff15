// The Windows side of platform/os/exit_process.hpp.
#include "platform/os/exit_process.hpp"

#include <cstdio>
#include <cstdlib>

namespace zelvo {

void exit_process(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace zelvo
