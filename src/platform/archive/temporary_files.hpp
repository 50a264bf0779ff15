#pragma once

#include "platform/os/io_error.hpp"
#include "platform/os/unique_fd.hpp"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zelvo {

// How many names `create_unique_folder` tries before it gives up.
inline constexpr std::size_t unique_name_attempts = 65536;

// The number of random characters at the end of a unique name.
inline constexpr std::size_t unique_name_suffix_length = 6;

// The system temporary folder ($TMPDIR or /tmp) as an absolute path.
std::expected<std::filesystem::path, IoError> system_temporary_folder();

// Six characters drawn from A-Z, a-z and 0-9 with the operating system's random source.
std::expected<std::string, IoError> random_name_suffix();

using NameSuffixSource = std::function<std::expected<std::string, IoError>()>;

// Creates a new folder (owner access only) named `prefix` and a suffix in `parent`. A name that
// exists already is replaced by one with a new suffix, up to `unique_name_attempts` names; then
// the error is "too many temporary files exist". Errors name the path they concern.
std::expected<std::filesystem::path, IoError>
create_unique_folder(const std::filesystem::path& parent, std::string_view prefix,
                     const NameSuffixSource& next_suffix = random_name_suffix);

// Creates a file that must not exist yet (a symbolic link in its place is not followed) and
// opens it for writing.
std::expected<UniqueFd, IoError> create_new_file(const std::filesystem::path& path);

} // namespace zelvo
