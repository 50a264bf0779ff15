#pragma once

#include "platform/os/io_error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zelvo {

// How many names `create_unique_folder` tries before it gives up.
inline constexpr std::size_t unique_name_attempts = 65536;

// The number of random characters at the end of a unique name.
inline constexpr std::size_t unique_name_suffix_length = 6;

// The system temporary folder as an absolute path: $TMPDIR or /tmp on POSIX systems; on Windows
// the folder that GetTempPath2W (or, where it is missing, GetTempPathW) reports. On Windows a
// folder whose name is not valid UTF-16 is refused ("invalid filename" with its path), since
// the installer's command line is made from it as text.
std::expected<std::filesystem::path, IoError> system_temporary_folder();

// Six characters drawn from A-Z, a-z and 0-9 with the operating system's random source.
std::expected<std::string, IoError> random_name_suffix();

using NameSuffixSource = std::function<std::expected<std::string, IoError>()>;

// Creates the folder `path`, on POSIX systems with access for its owner only, on Windows with
// the access that its parent passes on; false when the name exists already.
std::expected<bool, IoError> create_new_folder(const std::filesystem::path& path);

// Creates a new folder named `prefix` and a suffix in `parent`. A name that exists already is
// replaced by one with a new suffix, up to `unique_name_attempts` names; then the error is "too
// many temporary files exist". Errors name the path they concern.
std::expected<std::filesystem::path, IoError>
create_unique_folder(const std::filesystem::path& parent, std::string_view prefix,
                     const NameSuffixSource& next_suffix = random_name_suffix);

// A file made by `create_new_file`, open for writing; closed when released. Errors name its path.
class NewFile {
public:
    NewFile(NewFile&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
        other.handle_ = closed_handle;
    }
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Writes every byte, retrying short writes; a write that writes nothing fails with "failed
    // to write whole buffer".
    std::expected<void, IoError> write_all(std::span<const std::uint8_t> bytes);

    // Closes the file now and reports a failed close.
    std::expected<void, IoError> close();

private:
    friend std::expected<NewFile, IoError> create_new_file(const std::filesystem::path& path);

    // A file descriptor on POSIX systems, a HANDLE on Windows; -1 is neither.
    static constexpr std::intptr_t closed_handle = -1;

    NewFile(std::intptr_t handle, std::filesystem::path path)
        : handle_(handle), path_(std::move(path)) {}

    std::intptr_t handle_;
    std::filesystem::path path_;
};

// Creates a file that must not exist yet and opens it for writing. Whatever is in its place (a
// symbolic link, on Windows any reparse point) is neither opened nor followed.
std::expected<NewFile, IoError> create_new_file(const std::filesystem::path& path);

} // namespace zelvo
