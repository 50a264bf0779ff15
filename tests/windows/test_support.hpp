#pragma once

// Helpers of the Windows tests: paths of the test programs, scoped environment variables,
// waiting for files that another process writes.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zelvo::test {

// The folder that holds the test executable and the programs built with it.
std::filesystem::path test_program_folder();

// True when the tests run under Wine rather than on Windows.
bool running_under_wine();

// A new empty folder below the system temporary folder, named after `prefix`.
std::filesystem::path make_scratch_folder(const std::wstring& prefix);

// Sets (or, with nothing, removes) an environment variable and restores it when released.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::wstring name, const std::optional<std::wstring>& value);
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    ~ScopedEnvironmentVariable();

private:
    std::wstring name_;
    std::optional<std::wstring> previous_;
};

// Starts the command line (the program first) and waits for its end; its exit status, or
// nothing when it cannot be started or does not end in time.
std::optional<unsigned long> run_command_line(std::wstring command_line,
                                              std::chrono::seconds limit);

// The UTF-16 contents of a file, once it exists; nothing if it does not appear in time.
std::optional<std::wstring> wait_for_utf16_file(const std::filesystem::path& path,
                                                std::chrono::seconds limit);

} // namespace zelvo::test
