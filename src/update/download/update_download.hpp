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

// Fetches the release's package with one GET request, keeps the whole body in memory and returns
// it once its signature verifies against the updater's public key. Blocks until then.
std::expected<GrowingBuffer, UpdateError>
download_update(const ReleaseRecord& record, const DownloadChunkCallback& on_chunk,
                const DownloadFinishedCallback& on_finished);

} // namespace zelvo::update
