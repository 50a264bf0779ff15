/*
 * Checks that ErrorStreamWriter queues lines up to a fixed count and never blocks its caller, even
 * when the file descriptor cannot take more bytes. FullPipe makes such a descriptor by filling a
 * pipe, then lets the test read the filler and whatever the writer got through. A second test
 * writes to a temporary file and checks that every line arrives in order once the writer is
 * destroyed.
 */
#include "platform/os/error_stream_writer.hpp"
#include "support/watchdog.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zelvo {
namespace {

using namespace std::chrono_literals;

constexpr auto call_limit = 60s;
constexpr char filler = 'f';

// A pipe whose buffer has been filled to the last byte: a write to it blocks until the reader
// takes something.
class FullPipe {
public:
    // The write end is made non-blocking only while filling, so the fill loops stop instead of
    // hanging. The saved flags are then restored, leaving the writer a blocking descriptor that
    // really stalls.
    FullPipe() {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        read_end_ = ends[0];
        write_end_ = ends[1];
        const int flags = ::fcntl(write_end_, F_GETFL);
        ::fcntl(write_end_, F_SETFL, flags | O_NONBLOCK);
        // Whole 4096-byte blocks first, then single bytes until not even one fits, so filled_
        // counts the buffer to the byte.
        const std::string block(4096, filler);
        while (::write(write_end_, block.data(), block.size()) > 0) {
            filled_ += block.size();
        }
        while (::write(write_end_, block.data(), 1) > 0) {
            ++filled_;
        }
        // The last write must have failed because the pipe is full, not for any other reason.
        EXPECT_EQ(errno, EAGAIN);
        ::fcntl(write_end_, F_SETFL, flags);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    ~FullPipe() {
        ::close(read_end_);
        ::close(write_end_);
    }

    int write_end() const { return write_end_; }

    // Reads the filler, then `size` bytes more: what was written after it.
    std::string read_after_filler(std::size_t size) {
        // The filler comes out first, in FIFO order, so exactly filled_ bytes are checked and
        // skipped before the writer's own bytes.
        const std::string text = read(filled_ + size);
        EXPECT_EQ(text.substr(0, filled_), std::string(filled_, filler));
        return text.substr(filled_);
    }

    std::string read(std::size_t size) {
        std::string text(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            // read may return fewer bytes than asked, so the loop continues. It stops on end of
            // file or error and returns the shorter text.
            const ssize_t count = ::read(read_end_, text.data() + done, size - done);
            if (count <= 0) {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        text.resize(done);
        return text;
    }

private:
    int read_end_ = -1;
    int write_end_ = -1;
    std::size_t filled_ = 0;
};

std::string numbered_line(int number) {
    return "line " + std::to_string(number) + "\n";
}

TEST(ErrorStreamWriter, NeverBlocksOnAFullPipeAndDropsLinesPastItsBound) {
    constexpr std::size_t capacity = 4;
    FullPipe pipe;
    ErrorStreamWriter writer(pipe.write_end(), capacity);
    std::vector<bool> queued;
    {
        const test::Watchdog watchdog(call_limit, "lines written to a full pipe");
        for (int number = 0; number < 10; ++number) {
            queued.push_back(writer.write_line(numbered_line(number)));
        }
        // Nothing can drain into the full pipe, so this must give up after about 50 ms. The
        // watchdog covers it together with the writes.
        writer.drain(50ms);
    }
    EXPECT_EQ(queued, (std::vector<bool>{true, true, true, true, false, false, false, false, false,
                                         false}));

    const std::string expected = "line 0\nline 1\nline 2\nline 3\n";
    const test::Watchdog watchdog(call_limit, "the queued lines once the pipe is read");
    EXPECT_EQ(pipe.read_after_filler(expected.size()), expected);
    EXPECT_TRUE(writer.write_line(numbered_line(4)));
    EXPECT_EQ(pipe.read(numbered_line(4).size()), numbered_line(4));
}

// A capacity of 1024 exceeds the 1000 lines written, so every write_line must return true.
TEST(ErrorStreamWriter, WritesEveryLineInOrderToAStreamThatTakesThem) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
        ErrorStreamWriter writer(::fileno(file), 1024);
        for (int number = 0; number < 1000; ++number) {
            EXPECT_TRUE(writer.write_line(numbered_line(number)));
            expected += numbered_line(number);
        }
    }
    // One byte more than expected is asked for, so an extra byte written would make the count
    // differ. pread reads from offset 0 whatever the stream's file position is.
    std::string written(expected.size() + 1, '\0');
    ASSERT_EQ(::pread(::fileno(file), written.data(), written.size(), 0),
              static_cast<ssize_t>(expected.size()));
    written.resize(expected.size());
    EXPECT_EQ(written, expected);
    std::fclose(file);
}

} // namespace
} // namespace zelvo
