/*
 * Downloads a release package into memory with one GET request and returns it only after its
 * minisign signature verifies. The request and the client are built from the release record. A
 * StreamingSignatureCheck created before the request receives each body chunk alongside the
 * growing buffer. The caller's callbacks report progress per chunk, and completion before
 * verification. Failures in client construction, transport, status and signature each map to their
 * own UpdateError.
 */
#include "update/download/update_download.hpp"

#include "platform/http/http_client.hpp"
#include "platform/http/status_text.hpp"
#include "platform/http/success_status.hpp"
#include "update/download/content_length.hpp"
#include "update/download/signature_check.hpp"
#include "update/update_request.hpp"

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace zelvo::update {
namespace {

constexpr std::string_view package_media_type = "application/octet-stream";
constexpr std::string_view download_status_text = "Download request failed with status: {}";

} // namespace

std::expected<GrowingBuffer, UpdateError>
download_update(const ReleaseRecord& record, const DownloadChunkCallback& on_chunk,
                const DownloadFinishedCallback& on_finished, std::uint64_t size_limit) {
    auto request = update_request(record, record.timeout, package_media_type);
    const auto client = http::HttpClient::build(std::move(request.client));
    if (!client) {
        return std::unexpected(UpdateError::http_client(client.error()));
    }

    // The signature text is known before the download, so that a pre-hashed signature can have
    // each chunk hashed as it arrives; what is wrong with the texts is reported after the body.
    StreamingSignatureCheck signature_check(record.signature, record.updater_settings.pubkey);
    GrowingBuffer package;
    std::optional<std::uint64_t> content_length;
    // Called with the response head before any body is read. Refusing a non-success status keeps
    // that body out of the package and the hasher. The length is captured here so that every
    // chunk's progress report carries it.
    const auto accept_body = [&](const http::ResponseHead& head) {
        if (!http::is_success_status(head.status)) {
            return false;
        }
        content_length = content_length_of(head.headers);
        return true;
    };
    // For each chunk, progress is reported first; then the hasher and the buffer get the same
    // bytes, so the digest always matches the kept package.
    const auto keep_chunk = [&](std::span<const std::uint8_t> chunk) {
        on_chunk(chunk.size(), content_length);
        signature_check.add(chunk);
        package.append(chunk);
    };
    const auto head =
        client->get(record.download_url, request.headers, size_limit, accept_body, keep_chunk);
    if (!head) {
        return std::unexpected(UpdateError::http_client(head.error()));
    }
    // The status is checked again after the request. A non-success status becomes download_status
    // with the formatted status text, and on_finished is then not called.
    if (!http::is_success_status(head->status)) {
        return std::unexpected(UpdateError::download_status(
            fmt::format(download_status_text, http::status_text(head->status))));
    }
    on_finished();

    // Signature errors, including bad texts found when the check was built, surface only here,
    // after on_finished has already run.
    const auto verified = signature_check.finish(package);
    if (!verified) {
        return std::unexpected(verified.error());
    }
    return package;
}

} // namespace zelvo::update
