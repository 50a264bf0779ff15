// The POSIX side of temporary_files.hpp.
#include "platform/archive/temporary_files.hpp"
#include "platform/os/unique_fd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zelvo {
namespace {

// Folders are for the owner only, and files can be read by all but written only by the owner; the
// process umask may clear more bits.
constexpr mode_t folder_mode = 0700;
constexpr mode_t file_mode = 0644;

} // namespace

std::expected<std::filesystem::path, IoError> system_temporary_folder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        // temp_directory_path failed before any folder was known, so the error names no path.
        return std::unexpected(io_error_from_errno(error.value()));
    }
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        return std::unexpected(io_error_from_errno(error.value(), folder.string()));
    }
    return absolute;
}

std::expected<bool, IoError> create_new_folder(const std::filesystem::path& path) {
    // mkdir refuses an existing entry, which is how create_unique_folder learns that a name is
    // taken.
    if (::mkdir(path.c_str(), folder_mode) == 0) {
        return true;
    }
    // errno is read straight after mkdir, before any other call can change it.
    if (errno == EEXIST) {
        return false;
    }
    return std::unexpected(io_error_from_errno(errno, path.string()));
}

NewFile::~NewFile() {
    if (handle_ != closed_handle) {
        ::close(static_cast<int>(handle_));
    }
}

std::expected<void, IoError> NewFile::write_all(std::span<const std::uint8_t> bytes) {
    return zelvo::write_all(static_cast<int>(handle_), bytes, path_.string());
}

std::expected<void, IoError> NewFile::close() {
    // The descriptor moves into UniqueFd and the member is cleared first, so the destructor cannot
    // close it a second time, even when this close fails.
    UniqueFd file(static_cast<int>(handle_));
    handle_ = closed_handle;
    return file.close(path_.string());
}

std::expected<NewFile, IoError> create_new_file(const std::filesystem::path& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_mode);
    if (fd < 0) {
        return std::unexpected(io_error_from_errno(errno, path.string()));
    }
    return NewFile(fd, path);
}

} // namespace zelvo
