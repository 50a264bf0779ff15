/*
 * Turns an endpoint's JSON into an UpdateManifest. A manifest comes either as an object keyed by
 * field name or as a six-element array in the order of array_form_fields. Both shapes pass each
 * value through read_field, which checks its JSON type and fills a slot of ManifestFields.
 * read_update_manifest then applies the rules that need all fields at once. A version must be
 * present, a pub_date must parse as RFC 3339, and without platforms both a top-level url and
 * signature are required; every failure is a readable message string.
 */
#include "update/check/update_manifest.hpp"

#include "update/check/rfc3339.hpp"

#include <array>
#include <fmt/format.h>
#include <utility>

namespace zelvo::update {
namespace {

constexpr std::string_view duplicate_field_template = "duplicate field `{}`";
constexpr std::string_view missing_field_template = "missing field `{}`";
constexpr std::string_view invalid_pub_date_template = "invalid value for `pub_date`: {}";
constexpr std::string_view url_not_set_text = "the `url` field was not set on the updater response";
constexpr std::string_view signature_not_set_text =
    "the `signature` field was not set on the updater response";
constexpr std::string_view invalid_field_type_template =
    "invalid type for `{}`: expected {}, found {}";
constexpr std::string_view invalid_url_template = "invalid value for `{}`: {}";
constexpr std::string_view invalid_manifest_type_template =
    "invalid type for the update manifest: expected an object or an array of 6 elements, found {}";
constexpr std::string_view invalid_manifest_length_template =
    "invalid length for the update manifest: expected an array of 6 elements, found {}";
constexpr std::string_view invalid_entry_type_template =
    "invalid type for the platform `{}`: expected an object or an array of 2 elements, found {}";
constexpr std::string_view invalid_entry_length_template =
    "invalid length for the platform `{}`: expected an array of 2 elements, found {}";

constexpr std::string_view expected_string = "a string";
constexpr std::string_view expected_string_or_null = "a string or null";
constexpr std::string_view expected_object_or_null = "an object or null";
constexpr std::string_view expected_object = "an object";

constexpr std::string_view version_key = "version";
constexpr std::string_view name_key = "name";
constexpr std::string_view notes_key = "notes";
constexpr std::string_view pub_date_key = "pub_date";
constexpr std::string_view platforms_key = "platforms";
constexpr std::string_view url_key = "url";
constexpr std::string_view signature_key = "signature";

// The fields of the array form, in their order.
constexpr std::array<ManifestField, 6> array_form_fields = {
    ManifestField::version,   ManifestField::notes, ManifestField::pub_date,
    ManifestField::platforms, ManifestField::url,   ManifestField::signature};

std::string_view field_name(ManifestField field) {
    switch (field) {
    case ManifestField::version:
        return version_key;
    case ManifestField::notes:
        return notes_key;
    case ManifestField::pub_date:
        return pub_date_key;
    case ManifestField::platforms:
        return platforms_key;
    case ManifestField::url:
        return url_key;
    case ManifestField::signature:
        return signature_key;
    }
    std::unreachable();
}

// Names the JSON type for messages; all three number kinds read as "a number".
std::string_view describe_json_type(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::value_t::null:
        return "null";
    case JsonValue::value_t::boolean:
        return "a boolean";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float:
        return "a number";
    case JsonValue::value_t::string:
        return "a string";
    case JsonValue::value_t::array:
        return "an array";
    case JsonValue::value_t::object:
        return "an object";
    case JsonValue::value_t::binary:
        return "binary data";
    case JsonValue::value_t::discarded:
        break;
    }
    return "a discarded value";
}

std::unexpected<std::string> invalid_type(std::string_view field, std::string_view expected,
                                          const JsonValue& found) {
    return std::unexpected(
        fmt::format(invalid_field_type_template, field, expected, describe_json_type(found)));
}

// Only a JSON string is taken; no other type is converted.
std::expected<std::string, std::string> read_string(std::string_view field,
                                                    const JsonValue& value) {
    if (!value.is_string()) {
        return invalid_type(field, expected_string, value);
    }
    return value.get<std::string>();
}

// A non-string gives read_string's type error; text that url::parse_url refuses gives the field
// name and the parser's description.
std::expected<url::Url, std::string> read_url(std::string_view field, const JsonValue& value) {
    auto text = read_string(field, value);
    if (!text) {
        return std::unexpected(text.error());
    }
    auto parsed = url::parse_url(*text);
    if (!parsed) {
        return std::unexpected(
            fmt::format(invalid_url_template, field, url::describe_parse_error(parsed.error())));
    }
    return *std::move(parsed);
}

// Every leading 'v' is dropped; the rest must be a semantic version.
std::expected<SemanticVersion, std::string> read_version(const JsonValue& value) {
    if (!value.is_string()) {
        return invalid_type(version_key, expected_string, value);
    }
    const auto& text = value.get_ref<const std::string&>();
    // Example: "v1.2.3" and "vv1.2.3" both leave "1.2.3"; text made only of 'v' leaves an empty
    // view for parse_semantic_version to judge.
    const auto start = text.find_first_not_of('v');
    const std::string_view rest =
        start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
    auto version = parse_semantic_version(rest);
    if (!version) {
        return std::unexpected(describe_version_error(version.error()));
    }
    return *std::move(version);
}

// Reads one field's value into its slot; null leaves an optional field absent.
std::expected<void, std::string> read_field(ManifestField field, const JsonValue& value,
                                            ManifestFields& fields) {
    // Version is handled before the null test because, unlike the other fields, it may not be
    // null: read_version reports null as a type error.
    if (field == ManifestField::version) {
        auto version = read_version(value);
        if (!version) {
            return std::unexpected(version.error());
        }
        fields.version = *std::move(version);
        return {};
    }
    // A null leaves the slot unset, which is how the array form leaves out a field.
    if (value.is_null()) {
        return {};
    }
    const std::string_view name = field_name(field);
    switch (field) {
    case ManifestField::notes:
    case ManifestField::pub_date:
    case ManifestField::signature: {
        if (!value.is_string()) {
            return invalid_type(name, expected_string_or_null, value);
        }
        auto& slot = field == ManifestField::notes      ? fields.notes
                     : field == ManifestField::pub_date ? fields.pub_date
                                                        : fields.signature;
        slot = value.get<std::string>();
        return {};
    }
    case ManifestField::url: {
        // Checked here so a wrong type reports "a string or null" rather than read_url's plain "a
        // string".
        if (!value.is_string()) {
            return invalid_type(name, expected_string_or_null, value);
        }
        auto parsed = read_url(name, value);
        if (!parsed) {
            return std::unexpected(parsed.error());
        }
        fields.url = *std::move(parsed);
        return {};
    }
    case ManifestField::platforms: {
        // Checked here for the same reason, so the message says "an object or null".
        if (!value.is_object()) {
            return invalid_type(name, expected_object_or_null, value);
        }
        auto platforms = read_platform_map(value);
        if (!platforms) {
            return std::unexpected(platforms.error());
        }
        fields.platforms = *std::move(platforms);
        return {};
    }
    case ManifestField::version: // read before the null test, it may not be null
        break;
    }
    std::unreachable();
}

std::expected<ManifestFields, std::string> read_object_form(const JsonValue& value) {
    ManifestFields fields;
    // Indexed by the ManifestField value, which runs 0 to 5 like array_form_fields, so each field
    // is filled at most once.
    std::array<bool, array_form_fields.size()> seen{};
    for (const auto& [key, member] : value.items()) {
        // Keys that match no field are ignored.
        const auto field = match_manifest_key(key);
        if (!field) {
            continue;
        }
        auto& met = seen[static_cast<std::size_t>(*field)];
        // "name" and "version" both fill version, so an object with both fails with duplicate
        // field `version`.
        if (met) {
            return std::unexpected(fmt::format(duplicate_field_template, field_name(*field)));
        }
        met = true;
        if (auto read = read_field(*field, member, fields); !read) {
            return std::unexpected(read.error());
        }
    }
    return fields;
}

std::expected<ManifestFields, std::string> read_array_form(const JsonValue& value) {
    // Example: ["1.0.0", null, null, {...}, null, null] has the right length; five or seven
    // elements fail with the found count in the message.
    if (value.size() != array_form_fields.size()) {
        return std::unexpected(fmt::format(invalid_manifest_length_template, value.size()));
    }
    ManifestFields fields;
    for (std::size_t i = 0; i < array_form_fields.size(); ++i) {
        if (auto read = read_field(array_form_fields[i], value[i], fields); !read) {
            return std::unexpected(read.error());
        }
    }
    return fields;
}

} // namespace

std::optional<ManifestField> match_manifest_key(std::string_view key) {
    // "version" is also in array_form_fields, but this branch catches it first along with "name".
    if (key == version_key || key == name_key) {
        return ManifestField::version;
    }
    for (const auto field : array_form_fields) {
        if (key == field_name(field)) {
            return field;
        }
    }
    return std::nullopt;
}

std::expected<ManifestFields, std::string> read_manifest_fields(const JsonValue& value) {
    if (value.is_object()) {
        return read_object_form(value);
    }
    if (value.is_array()) {
        return read_array_form(value);
    }
    return std::unexpected(fmt::format(invalid_manifest_type_template, describe_json_type(value)));
}

std::expected<PlatformMap, std::string> read_platform_map(const JsonValue& value) {
    if (!value.is_object()) {
        return invalid_type(platforms_key, expected_object, value);
    }
    PlatformMap platforms;
    for (const auto& [key, member] : value.items()) {
        auto entry = read_platform_entry(key, member);
        // The first bad entry fails the whole map; only the shape and length errors of
        // read_platform_entry name the platform key.
        if (!entry) {
            return std::unexpected(entry.error());
        }
        platforms.emplace(key, *std::move(entry));
    }
    return platforms;
}

std::expected<PlatformEntry, std::string> read_platform_entry(std::string_view key,
                                                              const JsonValue& value) {
    const JsonValue* url_value = nullptr;
    const JsonValue* signature_value = nullptr;
    // In the object form other members are ignored, and a missing url or signature leaves its
    // pointer null.
    if (value.is_object()) {
        const auto url_member = value.find(url_key);
        const auto signature_member = value.find(signature_key);
        url_value = url_member != value.end() ? &*url_member : nullptr;
        signature_value = signature_member != value.end() ? &*signature_member : nullptr;
    } else if (value.is_array()) {
        if (value.size() != 2) {
            return std::unexpected(fmt::format(invalid_entry_length_template, key, value.size()));
        }
        // In the array form the first element is the url and the second the signature.
        url_value = &value[0];
        signature_value = &value[1];
    } else {
        return std::unexpected(
            fmt::format(invalid_entry_type_template, key, describe_json_type(value)));
    }
    // The url is read in full before the signature is looked for, so a bad url is reported even
    // when the signature is also missing.
    if (url_value == nullptr) {
        return std::unexpected(fmt::format(missing_field_template, url_key));
    }
    // Here the url must be a string; unlike the top-level field, null is refused.
    auto url = read_url(url_key, *url_value);
    if (!url) {
        return std::unexpected(url.error());
    }
    if (signature_value == nullptr) {
        return std::unexpected(fmt::format(missing_field_template, signature_key));
    }
    auto signature = read_string(signature_key, *signature_value);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    return PlatformEntry{*std::move(url), *std::move(signature)};
}

std::optional<JsonValue> parse_manifest_json(std::string_view body) {
    // The JSON parser takes a NUL byte for the end of its input and would accept a document
    // followed by one and anything at all.
    if (body.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // Parses with no callback and with exceptions turned off, so a syntax error yields a discarded
    // value, mapped to nullopt here. Any JSON value passes this step; its shape is checked by
    // read_update_manifest.
    auto json = JsonValue::parse(body, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

std::expected<UpdateManifest, std::string> read_update_manifest(const JsonValue& value) {
    auto fields = read_manifest_fields(value);
    if (!fields) {
        return std::unexpected(fields.error());
    }
    if (!fields->version) {
        return std::unexpected(fmt::format(missing_field_template, version_key));
    }
    if (fields->pub_date) {
        // The date is parsed only to validate it; the manifest keeps the text as received and
        // drops the parsed value.
        if (const auto date = parse_rfc3339(*fields->pub_date); !date) {
            return std::unexpected(
                fmt::format(invalid_pub_date_template, date.error().description));
        }
    }
    // With platforms present the top-level url and signature stay optional; without them the url
    // is checked before the signature.
    if (!fields->platforms) {
        if (!fields->url) {
            return std::unexpected(std::string(url_not_set_text));
        }
        if (!fields->signature) {
            return std::unexpected(std::string(signature_not_set_text));
        }
    }
    return UpdateManifest{
        .version = *std::move(fields->version),
        .notes = std::move(fields->notes),
        .pub_date = std::move(fields->pub_date),
        .platforms = std::move(fields->platforms),
        .url = std::move(fields->url),
        .signature = std::move(fields->signature),
    };
}

} // namespace zelvo::update
