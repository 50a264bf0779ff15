/*
 * Checks that the argument count and array handed to record_process_arguments come back from
 * process_arguments as strings, without the terminating null entry.
 */
#include "platform/os/process_arguments.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(ProcessArgumentsTest, KeepsWhatMainWasGiven) {
    char program[] = "/opt/zelvo/zelvo";
    char flag[] = "--from-installer";
    char* argv[] = {program, flag, nullptr};
    record_process_arguments(2, argv);
    EXPECT_EQ(process_arguments(),
              (std::vector<std::string>{"/opt/zelvo/zelvo", "--from-installer"}));
}

} // namespace
} // namespace zelvo
