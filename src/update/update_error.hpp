/*
 * Defines the single error type of the update path: a kind from a fixed list plus a payload
 * variant that owns whatever detail that kind carries. Factories pair each kind with its payload
 * type, and the private constructor keeps every other pairing out. describe_update_error renders
 * any of them as display text. Several kinds share a payload alternative, std::string above all,
 * so callers must branch on kind() rather than on the variant's active type.
 */
#pragma once

#include "config/semantic_version.hpp"
#include "platform/archive/zip_error.hpp"
#include "platform/http/http_error.hpp"
#include "platform/minisign/base64.hpp"
#include "platform/minisign/minisign_error.hpp"
#include "platform/os/io_error.hpp"
#include "platform/url/url.hpp"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace zelvo::update {

// A JSON error: its message, and where in the document it arose (line 0: not in a document).
struct JsonError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
};

// The variants of UpdateError, in their fixed order.
enum class UpdateErrorKind {
    // Values follow declaration order from 0, so no_endpoints is 0 and shell_failure is 29;
    // inserting or reordering members shifts every later value.
    no_endpoints,
    io_failure,
    version_syntax,
    json_syntax,
    no_valid_release,
    unsupported_architecture,
    unsupported_os,
    no_extract_path,
    url_syntax,
    http_client,
    platform_missing,
    fallback_platforms_missing,
    download_status,
    signature_invalid,
    base64_invalid,
    signature_not_text,
    archive_failure,
    temp_folder_other_mount,
    // find_installer_in_folder returns this when the listed folder holds no regular .exe or .msi
    // file.
    archive_lacks_binary,
    temp_folder_failed,
    authentication_failed,
    deb_install_failed,
    package_install_failed,
    // place_installer returns this when judge_installer_kind recognises none of its signatures.
    unrecognised_payload_format,
    http_message,
    header_value_invalid,
    header_name_invalid,
    date_format_failed,
    insecure_endpoint,
    shell_failure,
};

// The error of every step of the update path: one variant with the payload it owns.
class UpdateError {
public:
    using Payload = std::variant<std::monostate, IoError, VersionError, JsonError, url::ParseError,
                                 http::HttpError, std::string, std::vector<std::string>,
                                 MinisignError, Base64Error, ZipError>;

    // Kinds without detail store std::monostate, the variant's default that {} builds.
    static UpdateError no_endpoints() { return {UpdateErrorKind::no_endpoints, {}}; }
    static UpdateError io_failure(IoError e) { return {UpdateErrorKind::io_failure, std::move(e)}; }
    static UpdateError version_syntax(VersionError e) {
        return {UpdateErrorKind::version_syntax, std::move(e)};
    }
    static UpdateError json_syntax(JsonError e) {
        return {UpdateErrorKind::json_syntax, std::move(e)};
    }
    static UpdateError no_valid_release() { return {UpdateErrorKind::no_valid_release, {}}; }
    static UpdateError unsupported_architecture() {
        return {UpdateErrorKind::unsupported_architecture, {}};
    }
    static UpdateError unsupported_os() { return {UpdateErrorKind::unsupported_os, {}}; }
    static UpdateError no_extract_path() { return {UpdateErrorKind::no_extract_path, {}}; }
    // url::ParseError and Base64Error are copied into the payload; the other arguments are moved
    // in.
    static UpdateError url_syntax(url::ParseError e) { return {UpdateErrorKind::url_syntax, e}; }
    static UpdateError http_client(http::HttpError e) {
        return {UpdateErrorKind::http_client, std::move(e)};
    }
    // Carries a single key as its string payload; fallback_platforms_missing below carries its
    // keys as a vector.
    static UpdateError platform_missing(std::string key) {
        return {UpdateErrorKind::platform_missing, std::move(key)};
    }
    static UpdateError fallback_platforms_missing(std::vector<std::string> keys) {
        return {UpdateErrorKind::fallback_platforms_missing, std::move(keys)};
    }
    // download_update fills this with 'Download request failed with status: ' followed by the
    // status text.
    static UpdateError download_status(std::string text) {
        return {UpdateErrorKind::download_status, std::move(text)};
    }
    static UpdateError signature_invalid(MinisignError e) {
        return {UpdateErrorKind::signature_invalid, std::move(e)};
    }
    static UpdateError base64_invalid(Base64Error e) {
        return {UpdateErrorKind::base64_invalid, e};
    }
    // Carries the Base64 text undecoded, not a decoding error, unlike base64_invalid.
    static UpdateError signature_not_text(std::string base64_text) {
        return {UpdateErrorKind::signature_not_text, std::move(base64_text)};
    }
    static UpdateError archive_failure(ZipError e) {
        return {UpdateErrorKind::archive_failure, std::move(e)};
    }
    static UpdateError temp_folder_other_mount() {
        return {UpdateErrorKind::temp_folder_other_mount, {}};
    }
    static UpdateError archive_lacks_binary() {
        return {UpdateErrorKind::archive_lacks_binary, {}};
    }
    static UpdateError temp_folder_failed() { return {UpdateErrorKind::temp_folder_failed, {}}; }
    static UpdateError authentication_failed() {
        return {UpdateErrorKind::authentication_failed, {}};
    }
    static UpdateError deb_install_failed() { return {UpdateErrorKind::deb_install_failed, {}}; }
    static UpdateError package_install_failed() {
        return {UpdateErrorKind::package_install_failed, {}};
    }
    static UpdateError unrecognised_payload_format() {
        return {UpdateErrorKind::unrecognised_payload_format, {}};
    }
    static UpdateError http_message(std::string text) {
        return {UpdateErrorKind::http_message, std::move(text)};
    }
    static UpdateError header_value_invalid() {
        return {UpdateErrorKind::header_value_invalid, {}};
    }
    static UpdateError header_name_invalid() { return {UpdateErrorKind::header_name_invalid, {}}; }
    static UpdateError date_format_failed() { return {UpdateErrorKind::date_format_failed, {}}; }
    static UpdateError insecure_endpoint() { return {UpdateErrorKind::insecure_endpoint, {}}; }
    static UpdateError shell_failure(std::string text) {
        return {UpdateErrorKind::shell_failure, std::move(text)};
    }

    // The kind tells which payload type its factory stored; read payload() with std::get of that
    // type.
    UpdateErrorKind kind() const { return kind_; }
    const Payload& payload() const { return payload_; }

private:
    // Private, so an UpdateError is only ever made through the factories above or copied or moved
    // from another one.
    UpdateError(UpdateErrorKind kind, Payload payload)
        : kind_(kind), payload_(std::move(payload)) {}

    UpdateErrorKind kind_;
    Payload payload_;
};

// Writes the display text of the error to the sink: no prefix, no variant name, no line break.
void describe_update_error(const UpdateError& error, std::string& sink);
// Returns the display text as a new string; update_task writes it to stderr lines and to the
// failure dialog.
std::string describe_update_error(const UpdateError& error);

} // namespace zelvo::update
