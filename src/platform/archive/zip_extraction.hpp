#pragma once

#include "platform/archive/zip_error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

namespace zelvo {

// Extracts every entry of the zip archive held in `archive` under `folder`, in the archive's
// order, each at its relative path; folders on the way are created. Only entries stored without
// compression or encryption can be read. An entry whose name would place it outside the folder,
// and every symbolic-link entry, is refused before anything of it is written. A regular file
// keeps its owner-execute bit when the archive records Unix permissions. On a failure the
// entries extracted before it stay where they are.
std::expected<void, ZipError> extract_zip_archive(std::span<const std::uint8_t> archive,
                                                  const std::filesystem::path& folder);

} // namespace zelvo
