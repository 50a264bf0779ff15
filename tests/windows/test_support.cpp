#include "test_support.hpp"

#include "platform/win32/environment.hpp"
#include "platform/win32/windows_headers.hpp"

#include <fstream>
#include <iterator>
#include <thread>

namespace zelvo::test {

std::filesystem::path test_program_folder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

bool running_under_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::filesystem::path make_scratch_folder(const std::wstring& prefix) {
    const auto temporary = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0;; ++attempt) {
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
    SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

std::optional<std::wstring> wait_for_utf16_file(const std::filesystem::path& path,
                                                std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    return text;
}

} // namespace zelvo::test
