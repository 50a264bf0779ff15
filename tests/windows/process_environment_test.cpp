/*
 * Runs the arguments probe with several command lines and compares the NUL-separated UTF-8 record
 * it writes with the expected arguments. The first record entry must equal the probe's own path,
 * and the rest must equal the arguments.
 */
#include "platform/win32/utf16.hpp"
#include "test_support.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each part ends at a NUL, so any text after the last NUL is dropped. For example, a followed by
// two NULs gives a and an empty part, and an empty record gives no parts.
std::vector<std::string> split_at_nul(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    return parts;
}

// The probe writes what the process environment read of its command line.
TEST(ProcessEnvironment, ReadsTheArgumentsOfTheProgramsOwnCommandLine) {
    const fs::path scratch = test::make_scratch_folder(L"zelvo-arguments");
    const fs::path record = scratch / L"arguments";
    const test::ScopedEnvironmentVariable record_variable(L"ZELVO_ARGUMENTS_RECORD",
                                                          record.wstring());
    const fs::path probe = test::test_program_folder() / L"process_arguments_probe.exe";
    struct Case {
        std::wstring arguments;
        std::vector<std::string> expected;
    };
    // The third case covers the backslash and quote rules: an empty quoted argument, an escaped
    // quote, and a doubled backslash before a closing quote that yields one backslash.
    const Case cases[] = {
        {L"--restarted \"a b\" \"zelvo \u00FC\"", {"--restarted", "a b", "zelvo \xC3\xBC"}},
        {L"", {}},
        {L"\"\" a\\\"b \"C:\\my dir\\\\\"", {"", "a\"b", "C:\\my dir\\"}},
        // An unpaired surrogate cannot be UTF-8: it becomes U+FFFD.
        {L"x\xD800y \xDC00", {"x\xEF\xBF\xBDy", "\xEF\xBF\xBD"}},
    };
    for (const auto& [arguments, expected] : cases) {
        // The record is removed first so a stale file from the previous case cannot pass for this
        // run's output.
        fs::remove(record);
        const std::wstring command_line = L"\"" + probe.wstring() + L"\" " + arguments;
        ASSERT_EQ(test::run_command_line(command_line, 60s), 0u);
        std::ifstream file(record, std::ios::binary);
        const std::vector<std::string> read =
            split_at_nul(std::string(std::istreambuf_iterator<char>(file), {}));
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(to_utf16(read.front()), probe.wstring());
        EXPECT_EQ(std::vector<std::string>(read.begin() + 1, read.end()), expected);
    }
    fs::remove_all(scratch);
}

} // namespace
} // namespace zelvo::win32
