// Stand-in installer for the launch tests: writes the command line it was started with, as
// UTF-16, to a file named after itself with ".cmdline" appended, then ends. The file appears
// complete or not at all.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

constexpr const wchar_t* record_suffix = L".cmdline";
constexpr const wchar_t* partial_suffix = L".partial";

std::wstring own_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

int wmain() {
    const std::wstring record = own_path() + record_suffix;
    const std::wstring partial = record + partial_suffix;
    const std::wstring command_line = GetCommandLineW();
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (file == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(command_line.data(), sizeof(wchar_t), command_line.size(),
                                     file) == command_line.size();
    if (std::fclose(file) != 0 || !written) {
        return 1;
    }
    return MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
