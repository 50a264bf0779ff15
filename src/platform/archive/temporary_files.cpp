#include "platform/archive/temporary_files.hpp"

#include "platform/os/random_bytes.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace zelvo {
namespace {

constexpr std::string_view name_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view too_many_temporary_files_text = "too many temporary files exist";
constexpr mode_t folder_mode = 0700;
constexpr mode_t file_mode = 0644;

// The largest byte value below which every alphabet character is equally likely.
constexpr unsigned unbiased_limit = 256 - 256 % name_alphabet.size();

} // namespace

std::expected<std::filesystem::path, IoError> system_temporary_folder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::unexpected(io_error_from_errno(error.value()));
    }
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        return std::unexpected(io_error_from_errno(error.value(), folder.string()));
    }
    return absolute;
}

std::expected<std::string, IoError> random_name_suffix() {
    std::string suffix;
    std::array<std::uint8_t, 32> pool{};
    std::size_t next = pool.size();
    while (suffix.size() < unique_name_suffix_length) {
        if (next == pool.size()) {
            if (auto filled = fill_random_bytes(pool); !filled) {
                return std::unexpected(filled.error());
            }
            next = 0;
        }
        const unsigned byte = pool[next++];
        if (byte < unbiased_limit) {
            suffix += name_alphabet[byte % name_alphabet.size()];
        }
    }
    return suffix;
}

std::expected<std::filesystem::path, IoError>
create_unique_folder(const std::filesystem::path& parent, std::string_view prefix,
                     const NameSuffixSource& next_suffix) {
    for (std::size_t attempt = 0; attempt < unique_name_attempts; ++attempt) {
        auto suffix = next_suffix();
        if (!suffix) {
            return std::unexpected(suffix.error());
        }
        std::string name(prefix);
        name += *suffix;
        std::filesystem::path folder = parent / name;
        if (::mkdir(folder.c_str(), folder_mode) == 0) {
            return folder;
        }
        if (errno != EEXIST) {
            return std::unexpected(io_error_from_errno(errno, folder.string()));
        }
    }
    return std::unexpected(
        io_error_with_path(io_error_with_message(IoErrorKind::already_exists,
                                                 std::string(too_many_temporary_files_text)),
                           parent.string()));
}

std::expected<UniqueFd, IoError> create_new_file(const std::filesystem::path& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_mode);
    if (fd < 0) {
        return std::unexpected(io_error_from_errno(errno, path.string()));
    }
    return UniqueFd(fd);
}

} // namespace zelvo
