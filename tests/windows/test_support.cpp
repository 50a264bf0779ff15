/*
 * Implements the Windows test helpers: locating the test executable's folder, detecting Wine,
 * making unique scratch folders, setting environment variables for one scope, running a command
 * line with a time limit, and polling for a UTF-16 file written by another process.
 */
#include "test_support.hpp"

#include "platform/win32/environment.hpp"
#include "platform/win32/windows_headers.hpp"

#include <fstream>
#include <iterator>
#include <thread>

namespace zelvo::test {

std::filesystem::path test_program_folder() {
    // The buffer holds 32768 wide characters; the returned length excludes the terminator, and
    // resize trims the buffer to the path.
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

bool running_under_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine is detected through an extra export in its ntdll.
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::filesystem::path make_scratch_folder(const std::wstring& prefix) {
    const auto temporary = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0;; ++attempt) {
        // Names take the form prefix-pid-attempt, for example "zelvo launch-4242-0";
        // create_directory returns false when the folder already exists, so the next attempt
        // number is tried, with no upper bound.
        const auto folder = temporary / (prefix + L"-" + std::to_wstring(GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(attempt));
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::wstring name,
                                                     const std::optional<std::wstring>& value)
    : name_(std::move(name)), previous_(win32::environment_variable(name_.c_str())) {
    // A null value deletes the variable for the scope.
    SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    // If the variable did not exist before, it is deleted again.
    SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

std::optional<unsigned long> run_command_line(std::wstring command_line,
                                              std::chrono::seconds limit) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may modify the command-line buffer, so it receives the function's own copy
    // through data().
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return std::nullopt;
    }
    // Only the process handle is needed for the wait.
    CloseHandle(process.hThread);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
    std::optional<unsigned long> status;
    DWORD code = 0;
    // A timeout or a failure to read the exit code gives nullopt; the process is left running and
    // only its handle is closed.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds.count())) ==
            WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code)) {
        status = code;
    }
    CloseHandle(process.hProcess);
    return status;
}

std::optional<std::wstring> wait_for_utf16_file(const std::filesystem::path& path,
                                                std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        // Polls every 50 ms until the file exists or the deadline has passed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The byte count is divided by the unit size, so 10 bytes give 5 wide units; an odd trailing
    // byte is dropped.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    return text;
}

} // namespace zelvo::test
