#pragma once

// Helpers for tests that build real zip archives: a scratch folder, files, and the real `zip`
// tool or python3's zipfile module run as child processes.

#include "support/files.hpp"
#include "support/temporary_folder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace zelvo::test {

using ScratchFolder = test::TemporaryFolder;

// Runs the program in the folder with its output discarded; answers its exit status.
inline int run_program(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real `zip` tool in `folder`: zip <options...> <archive> <inputs...>.
inline std::vector<std::uint8_t> zip_with_tool(const std::filesystem::path& folder,
                                               std::initializer_list<std::string> options,
                                               std::initializer_list<std::string> inputs) {
    const std::filesystem::path archive = folder / "made-by-zip.zip";
    std::filesystem::remove(archive);
    std::vector<std::string> argv = {"zip", "-q", "-X"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(archive.string());
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    if (run_program(argv, folder) != 0) {
        throw std::runtime_error("zip failed");
    }
    return read_bytes(archive);
}

// One entry of an archive written by python3's zipfile module, name and mode exactly as given.
struct CraftedEntry {
    std::string name;
    std::string content;
    unsigned unix_mode = 0100644;
};

inline std::vector<std::uint8_t> zip_with_python(const std::filesystem::path& folder,
                                                 const std::vector<CraftedEntry>& entries) {
    static constexpr const char* script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as archive:
    rest = sys.argv[2:]
    for at in range(0, len(rest), 3):
        info = zipfile.ZipInfo(rest[at])
        info.create_system = 3
        info.external_attr = int(rest[at + 2], 8) << 16
        archive.writestr(info, rest[at + 1].encode())
)";
    const std::filesystem::path archive = folder / "crafted.zip";
    std::vector<std::string> argv = {"python3", "-c", script, archive.string()};
    for (const CraftedEntry& entry : entries) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%o", entry.unix_mode);
        argv.insert(argv.end(), {entry.name, entry.content, mode});
    }
    if (run_program(argv, folder) != 0) {
        throw std::runtime_error("python3 zipfile failed");
    }
    return read_bytes(archive);
}

// The archive with every central-directory entry marked as made by MS-DOS and carrying only the
// DOS archive attribute, as zip tools on Windows write them: no Unix modes at all.
inline std::vector<std::uint8_t> without_unix_modes(std::vector<std::uint8_t> archive) {
    const auto read16 = [&](std::size_t at) {
        return static_cast<std::size_t>(archive.at(at) | archive.at(at + 1) << 8);
    };
    const auto read32 = [&](std::size_t at) { return read16(at) | read16(at + 2) << 16; };
    constexpr std::size_t end_record_size = 22;
    const std::size_t end = archive.size() - end_record_size;
    if (read32(end) != 0x06054b50) {
        throw std::runtime_error("an archive comment is not expected here");
    }
    std::size_t at = read32(end + 16);
    for (std::size_t entry = 0, count = read16(end + 10); entry < count; ++entry) {
        if (read32(at) != 0x02014b50) {
            throw std::runtime_error("central directory entry expected");
        }
        archive.at(at + 5) = 0; // "version made by": host system MS-DOS
        const std::uint8_t dos_archive_attribute[] = {0x20, 0, 0, 0};
        std::copy(std::begin(dos_archive_attribute), std::end(dos_archive_attribute),
                  archive.begin() + static_cast<std::ptrdiff_t>(at + 38));
        at += 46 + read16(at + 28) + read16(at + 30) + read16(at + 32);
    }
    return archive;
}

// The names in the folder, one level deep, in listing order.
inline std::vector<std::string> folder_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace zelvo::test
