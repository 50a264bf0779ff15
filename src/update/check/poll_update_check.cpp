/*
 * Runs one update check: the configured endpoints are asked in order, with their URL placeholders
 * filled from the checker, until one answers with a manifest or the check ends early. ask_endpoint
 * turns each HTTP exchange into an EndpointOutcome. The loop in poll_update_check then stops with
 * an error, stops with no update, remembers an error and goes on, or skips. The chosen manifest is
 * compared with the running version and matched to this platform. make_release_record then builds
 * the offered release from the manifest, its raw JSON and the platform entry.
 */
#include "update/check/poll_update_check.hpp"

#include "platform/http/success_status.hpp"
#include "update/check/endpoint_url.hpp"
#include "update/check/package_kind.hpp"
#include "update/check/platform_choice.hpp"
#include "update/check/update_manifest.hpp"
#include "update/update_request.hpp"

#include <cstdint>
#include <string_view>

namespace zelvo::update {
namespace {

constexpr std::string_view manifest_media_type = "application/json";
// Bundle type written into the endpoint URL when detect_package_kind finds no package kind.
constexpr std::string_view unknown_bundle_type = "unknown";
// The most bytes a manifest may have. A real one holds a few KiB; its texts reach the dialogs on
// the main thread, so a larger one is refused rather than shown.
constexpr std::uint64_t manifest_size_limit = std::uint64_t{1} << 20;

// The manifest together with the JSON value it was read from; the JSON goes on to the record as
// raw_json.
struct Answer {
    UpdateManifest manifest;
    JsonValue json;
};

// What one endpoint gave: a manifest, an error that ends the check, an error to remember, no
// manifest to remember anything about, or the end of the check without an update.
enum class EndpointOutcome { manifest, fatal, remembered, skipped, no_update };

// answer is set only for the manifest outcome, and error only for fatal and remembered.
struct EndpointResult {
    EndpointOutcome outcome;
    std::optional<Answer> answer;
    std::optional<UpdateError> error;
};

// A success status that ends the check with no update; the head test given to get accepts every
// other success status and nothing else.
constexpr std::uint16_t no_content_status = 204;

PlaceholderValues placeholder_values(const UpdateChecker& checker, std::string_view target) {
    const auto kind = detect_package_kind();
    return PlaceholderValues{
        .current_version = percent_encode_version(format_semantic_version(checker.current_version)),
        .target = std::string(target),
        .arch = checker.arch,
        .bundle_type = std::string(kind ? package_kind_name(*kind) : unknown_bundle_type),
    };
}

EndpointResult fatal(UpdateError error) {
    return {EndpointOutcome::fatal, std::nullopt, std::move(error)};
}

// Each endpoint is filled, reparsed and fetched with a fresh client built from update_request. Any
// of these ends the whole check: a filled URL that no longer parses, a client that cannot be
// built, a decode error, or a body that is not JSON. Other transport errors and a manifest the
// reader refuses are remembered, so the next endpoint is tried. A head with a non-success status
// is skipped without an error.
EndpointResult ask_endpoint(const UpdateChecker& checker, const url::Url& endpoint,
                            std::string_view target) {
    const std::string filled =
        fill_endpoint_placeholders(endpoint.href(), placeholder_values(checker, target));
    const auto address = url::parse_url(filled);
    if (!address) {
        return fatal(UpdateError::url_syntax(address.error()));
    }
    auto request = update_request(checker, checker.timeout, manifest_media_type);
    const auto client = http::HttpClient::build(std::move(request.client));
    if (!client) {
        return fatal(UpdateError::http_client(client.error()));
    }
    std::string body;
    const auto head = client->get(
        *address, request.headers, manifest_size_limit,
        [](const http::ResponseHead& response) {
            return http::is_success_status(response.status) && response.status != no_content_status;
        },
        [&body](std::span<const std::uint8_t> chunk) {
            body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        });
    // Decode failures are reported with only the kind and the address, not the client's own
    // detail, whether they come from the transfer or from the JSON parse.
    const http::HttpError decode_error{http::HttpErrorKind::decode, address->href(), {}};
    if (!head) {
        if (head.error().kind == http::HttpErrorKind::decode) {
            return fatal(UpdateError::http_client(decode_error));
        }
        return {EndpointOutcome::remembered, std::nullopt, UpdateError::http_client(head.error())};
    }
    if (!http::is_success_status(head->status)) {
        return {EndpointOutcome::skipped, std::nullopt, std::nullopt};
    }
    if (head->status == no_content_status) {
        return {EndpointOutcome::no_update, std::nullopt, std::nullopt};
    }
    auto json = parse_manifest_json(body);
    if (!json) {
        return fatal(UpdateError::http_client(decode_error));
    }
    auto manifest = read_update_manifest(*json);
    if (!manifest) {
        // The reader gives only a message, so the error is placed at position 0, 0.
        return {EndpointOutcome::remembered, std::nullopt,
                UpdateError::json_syntax(JsonError{manifest.error(), 0, 0})};
    }
    return {EndpointOutcome::manifest, Answer{*std::move(manifest), *std::move(json)},
            std::nullopt};
}

ReleaseRecord make_release_record(const UpdateChecker& checker, Answer answer,
                                  ChosenPlatform platform, std::string target) {
    ReleaseRecord record(checker, std::move(platform.download_url));
    record.current_version = format_semantic_version(checker.current_version);
    record.version = format_semantic_version(answer.manifest.version);
    record.target = std::move(target);
    record.signature = std::move(platform.signature);
    record.notes = std::move(answer.manifest.notes);
    record.date = std::move(answer.manifest.pub_date);
    record.raw_json = std::move(answer.json);
    return record;
}

} // namespace

UpdateCheckResult poll_update_check(const UpdateChecker& checker) {
    const std::string target = checker.fixed_target.value_or(checker.os_name);

    std::optional<UpdateError> last_error;
    std::optional<Answer> answer;
    // Example: the first endpoint answers 404 (skipped), the second times out (remembered), and
    // the third answers 200 with a valid manifest, which is used. Had the third answered 500, the
    // check would fail with the second's timeout error.
    for (const auto& endpoint : checker.endpoints) {
        auto result = ask_endpoint(checker, endpoint, target);
        switch (result.outcome) {
        case EndpointOutcome::fatal:
            return std::unexpected(*std::move(result.error));
        case EndpointOutcome::no_update:
            return std::nullopt;
        case EndpointOutcome::remembered:
            last_error = std::move(result.error);
            continue;
        case EndpointOutcome::skipped:
            continue;
        case EndpointOutcome::manifest:
            answer = std::move(result.answer);
            break;
        }
        // Reached only from the manifest case: the break inside the switch leaves just the switch,
        // and this one ends the loop at the first manifest.
        break;
    }
    if (!answer) {
        // With no endpoints, or only skipped ones, no error was remembered.
        return std::unexpected(last_error ? *std::move(last_error)
                                          : UpdateError::no_valid_release());
    }

    // A set comparer is given (running, offered), while compare_versions is given (offered,
    // running); in both cases true means an update is wanted.
    const bool newer = checker.version_comparer
                           ? checker.version_comparer(checker.current_version, answer->manifest)
                           : compare_versions(answer->manifest.version, checker.current_version);
    // The platform is chosen before the newer test, so a manifest with no entry for this machine
    // fails the check even when it offers no newer version.
    auto platform = select_platform_entry(checker, answer->manifest, detect_package_kind());
    if (!platform) {
        return std::unexpected(platform.error());
    }
    if (!newer) {
        return std::nullopt;
    }
    return make_release_record(checker, *std::move(answer), *std::move(platform), target);
}

} // namespace zelvo::update
