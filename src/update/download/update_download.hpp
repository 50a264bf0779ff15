#pragma once

#include "platform/os/growing_buffer.hpp"
#include "update/release_record.hpp"
#include "update/update_error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

namespace zelvo::update {

// Called once per body chunk, before it is kept, with its length and the response's length.
using DownloadChunkCallback =
    std::function<void(std::size_t chunk_length, std::optional<std::uint64_t> content_length)>;
// Called once when the body is complete, before the signature check.
using DownloadFinishedCallback = std::function<void()>;

// The most bytes a package may have: 4 GiB, twice what a Windows Installer package or a setup
// program can hold, so no real package is refused.
inline constexpr std::uint64_t package_size_limit = std::uint64_t{4} << 30;

// Fetches the release's package with one GET request, keeps the whole body in memory and returns
// it once its signature verifies against the updater's public key. Blocks until then. A body that
// goes on past `size_limit` bytes is cut off there and fails as a body that breaks off.
std::expected<GrowingBuffer, UpdateError>
download_update(const ReleaseRecord& record, const DownloadChunkCallback& on_chunk,
                const DownloadFinishedCallback& on_finished,
                std::uint64_t size_limit = package_size_limit);

} // namespace zelvo::update
