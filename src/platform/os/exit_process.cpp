/*
 * Ends the process with _exit after draining queued standard-error lines and flushing C streams.
 */
#include "platform/os/exit_process.hpp"

#include "platform/os/error_stream_writer.hpp"

#include <cstdio>
#include <unistd.h>

namespace zelvo {

void exit_process(int status) {
    standard_error_writer().drain(release_stall_limit);
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace zelvo
