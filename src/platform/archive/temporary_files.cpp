/*
 * Makes random name suffixes and creates uniquely named folders with them. random_name_suffix
 * draws operating-system bytes in batches of 32 and rejects those that would bias the alphabet.
 * create_unique_folder joins the prefix and one suffix per attempt and asks create_new_folder to
 * make that folder. It retries with a fresh suffix only while the name is taken.
 */
#include "platform/archive/temporary_files.hpp"

#include "platform/os/path_text.hpp"
#include "platform/os/random_bytes.hpp"

#include <array>

namespace zelvo {
namespace {

// 62 characters, so unbiased_limit is 256 - 256 % 62 = 248; bytes 248 to 255 are dropped, and each
// character keeps exactly four byte values.
constexpr std::string_view name_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view too_many_temporary_files_text = "too many temporary files exist";

// The largest byte value below which every alphabet character is equally likely.
constexpr unsigned unbiased_limit = 256 - 256 % name_alphabet.size();

} // namespace

std::expected<std::string, IoError> random_name_suffix() {
    std::string suffix;
    std::array<std::uint8_t, 32> pool{};
    // Starts at the end of the pool so the first pass fills it; a failed fill returns its error
    // and no partial suffix.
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
        std::filesystem::path folder = parent / path_from_text(name);
        auto created = create_new_folder(folder);
        if (!created) {
            return std::unexpected(created.error());
        }
        // false means the name was taken, so the loop tries again; any other failure has already
        // ended the search above.
        if (*created) {
            return folder;
        }
    }
    return std::unexpected(
        io_error_with_path(io_error_with_message(IoErrorKind::already_exists,
                                                 std::string(too_many_temporary_files_text)),
                           path_text(parent)));
}

} // namespace zelvo
