#include "update/update_download.hpp"

#include "platform/http/http_client.hpp"
#include "platform/http/status_text.hpp"
#include "update/content_length.hpp"
#include "update/signature_check.hpp"

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace zelvo::update {
namespace {

constexpr std::string_view accept_header = "Accept";
constexpr std::string_view any_media_type = "*/*";
constexpr std::string_view package_media_type = "application/octet-stream";
constexpr std::string_view download_status_text = "Download request failed with status: {}";

bool is_success(std::uint16_t status) {
    return status >= 200 && status <= 299;
}

// The client's defaults with the updater's User-Agent, its TLS switches and its proxy choice,
// then whatever the release's customizer makes of them.
http::ClientSettings client_settings_for(const ReleaseRecord& record) {
    http::ClientSettings settings;
    settings.default_headers = {{std::string(accept_header), std::string(any_media_type)}};
    settings.user_agent = http::updater_product_token;
    settings.verify_certificates = !record.updater_settings.dangerous_accept_invalid_certs;
    settings.verify_hostnames = !record.updater_settings.dangerous_accept_invalid_hostnames;
    settings.timeout = record.timeout;
    if (record.no_proxy) {
        settings.no_proxy = true;
    } else if (record.proxy) {
        settings.proxy = record.proxy->href();
    }
    if (record.client_customizer) {
        settings = record.client_customizer(std::move(settings));
    }
    return settings;
}

// The release's own headers, with Accept "application/octet-stream" unless they name one.
http::HeaderMap request_headers_for(const ReleaseRecord& record) {
    http::HeaderMap headers = record.request_headers;
    if (!http::find_header(headers, accept_header)) {
        headers.emplace_back(accept_header, package_media_type);
    }
    return headers;
}

} // namespace

std::expected<GrowingBuffer, UpdateError>
download_update(const ReleaseRecord& record, const DownloadChunkCallback& on_chunk,
                const DownloadFinishedCallback& on_finished) {
    const auto client = http::HttpClient::build(client_settings_for(record));
    if (!client) {
        return std::unexpected(UpdateError::http_client(client.error()));
    }

    // The signature text is known before the download, so that a pre-hashed signature can have
    // each chunk hashed as it arrives; what is wrong with the texts is reported after the body.
    StreamingSignatureCheck signature_check(record.signature, record.updater_settings.pubkey);
    GrowingBuffer package;
    std::optional<std::uint64_t> content_length;
    const auto accept_body = [&](const http::ResponseHead& head) {
        if (!is_success(head.status)) {
            return false;
        }
        content_length = content_length_of(head.headers);
        return true;
    };
    const auto keep_chunk = [&](std::span<const std::uint8_t> chunk) {
        on_chunk(chunk.size(), content_length);
        signature_check.add(chunk);
        package.append(chunk);
    };
    const auto head =
        client->get(record.download_url, request_headers_for(record), accept_body, keep_chunk);
    if (!head) {
        return std::unexpected(UpdateError::http_client(head.error()));
    }
    if (!is_success(head->status)) {
        return std::unexpected(UpdateError::download_status(
            fmt::format(fmt::runtime(download_status_text), http::status_text(head->status))));
    }
    on_finished();

    const auto verified = signature_check.finish(package);
    if (!verified) {
        return std::unexpected(verified.error());
    }
    return package;
}

} // namespace zelvo::update
