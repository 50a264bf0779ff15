#pragma once

#include "config/json_value.hpp"
#include "config/semantic_version.hpp"
#include "platform/url/url.hpp"

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::update {

// One value of "platforms": where the package for that platform is and its minisign signature.
struct PlatformEntry {
    url::Url url;
    std::string signature; // Base64 text of the .sig file
};

using PlatformMap = std::map<std::string, PlatformEntry>;

// The release manifest an endpoint answers with, as read from its JSON value.
struct UpdateManifest {
    SemanticVersion version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date; // RFC 3339 text as received, validated
    std::optional<PlatformMap> platforms;
    std::optional<url::Url> url;
    std::optional<std::string> signature;
};

enum class ManifestField { version, notes, pub_date, platforms, url, signature };

// The field a key of the manifest object fills: "name" and "version" both fill version.
std::optional<ManifestField> match_manifest_key(std::string_view key);

// The fields as met in the object or six-element array form, each of its JSON type, before the
// rules that need all of them.
struct ManifestFields {
    std::optional<SemanticVersion> version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::optional<PlatformMap> platforms;
    std::optional<url::Url> url;
    std::optional<std::string> signature;
};

std::expected<ManifestFields, std::string> read_manifest_fields(const JsonValue& value);

// "platforms": an object whose every value is a platform entry.
std::expected<PlatformMap, std::string> read_platform_map(const JsonValue& value);

// An object with "url" and "signature", or a two-element array of them.
std::expected<PlatformEntry, std::string> read_platform_entry(std::string_view key,
                                                              const JsonValue& value);

// An endpoint's answer as one JSON document, or nothing when the body is anything else. A NUL
// byte anywhere in the body makes it no document.
std::optional<JsonValue> parse_manifest_json(std::string_view body);

// Reads the manifest; the error is the reader's message.
std::expected<UpdateManifest, std::string> read_update_manifest(const JsonValue& value);

} // namespace zelvo::update
