#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace zelvo {

// Lines for an error stream, written by a thread of its own so that a caller never waits on the
// stream: it only queues its line. At most `capacity` lines wait, the one being written counted;
// a line that finds them all taken is dropped. The thread starts with the first line.
class ErrorStreamWriter {
public:
    ErrorStreamWriter(int fd, std::size_t capacity);
    ErrorStreamWriter(const ErrorStreamWriter&) = delete;
    ErrorStreamWriter& operator=(const ErrorStreamWriter&) = delete;
    // Drains as drain() does with release_stall_limit; a thread still blocked on the stream
    // then finishes on its own.
    ~ErrorStreamWriter();

    // Queues the line (which carries its own line break); false when it was dropped.
    bool write_line(std::string line);

    // Waits until every queued line has been written, or until the stream has taken none of them
    // for `stall_limit`.
    void drain(std::chrono::milliseconds stall_limit);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// How long the release of a writer, and the end of the process, wait for a stream that has
// stopped taking lines.
inline constexpr std::chrono::milliseconds release_stall_limit{500};

// The process's standard error stream behind such a writer; exit_process drains it.
ErrorStreamWriter& standard_error_writer();

} // namespace zelvo
