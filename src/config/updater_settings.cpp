/*
 * Turns the updater's JSON settings object into an UpdaterConfig, or into an UpdaterSettingsError.
 * The error's kind says what was wrong and its detail is a readable message. read_updater_settings
 * checks the parts in a fixed order and stops at the first failure, so only one error is reported:
 * the object itself, the endpoints list, the required public key, the optional windows object, the
 * three switches, URL parsing of each endpoint, then the https check. The small readers share the
 * refusal and wrong_type helpers, name the offending setting by its key or dotted path, and quote
 * texts from the settings as JSON.
 */
#include "config/updater_settings.hpp"

#include <array>
#include <fmt/format.h>
#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view windows_key = "windows";
constexpr std::string_view installer_args_key = "installerArgs";
constexpr std::string_view install_mode_key = "installMode";
// The dotted paths only name nested settings in error messages; the lookups themselves use the
// plain keys above.
constexpr std::string_view windows_installer_args_path = "windows.installerArgs";
constexpr std::string_view windows_install_mode_path = "windows.installMode";

constexpr std::string_view basic_ui_name = "basicUi";
constexpr std::string_view quiet_name = "quiet";
constexpr std::string_view passive_name = "passive";

constexpr std::string_view secure_scheme = "https";

// Descriptions of the expected type, filled into the message templates beside the type name
// actually found.
constexpr std::string_view an_object = "an object";
constexpr std::string_view a_list_of_texts = "a list of texts";
constexpr std::string_view a_text = "a text";
constexpr std::string_view a_boolean = "a boolean";

constexpr std::string_view not_an_object_template = "the updater settings must be {}, not {}";
constexpr std::string_view wrong_type_template = "the updater setting \"{}\" must be {}, not {}";
constexpr std::string_view wrong_element_type_template =
    "the updater setting \"{}\" must be {}, but its element {} is {}";
constexpr std::string_view missing_pubkey_template =
    "the updater settings lack the required key \"{}\"";
constexpr std::string_view duplicate_switch_template =
    "the updater setting \"{}\" is given twice, also as \"{}\"";
constexpr std::string_view unknown_install_mode_template =
    "the updater setting \"{}\" must be \"{}\", \"{}\" or \"{}\", not {}";
constexpr std::string_view invalid_endpoint_template =
    "the updater endpoint {} is not a valid URL: {}";

// A switch of the settings, accepted under its camel-case key and its kebab-case alias.
struct SettingsSwitch {
    std::string_view key;
    std::string_view alias;
    // Pointer to the UpdaterConfig flag this switch sets, applied through config.*field in
    // read_updater_settings.
    bool UpdaterConfig::*field;
};

// Every entry is read on each call, and a switch given under neither spelling sets its flag to
// false.
constexpr std::array settings_switches{
    SettingsSwitch{"dangerousInsecureTransportProtocol", "dangerous-insecure-transport-protocol",
                   &UpdaterConfig::dangerous_insecure_transport_protocol},
    SettingsSwitch{"dangerousAcceptInvalidCerts", "dangerous-accept-invalid-certs",
                   &UpdaterConfig::dangerous_accept_invalid_certs},
    SettingsSwitch{"dangerousAcceptInvalidHostnames", "dangerous-accept-invalid-hostnames",
                   &UpdaterConfig::dangerous_accept_invalid_hostnames},
};

// A text of the settings as a quoted JSON string, control characters escaped.
std::string json_quoted(std::string_view text) {
    // Wraps the text in a JSON string and dumps it with no indentation and ensure_ascii off. The
    // replace error handler is used, so a text that is not valid UTF-8 still yields a message.
    return JsonValue(text).dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

// fmt::format_string checks the template against the arguments at compile time, and the result
// converts into any std::expected with this error type.
template <typename... Args>
std::unexpected<UpdaterSettingsError>
refusal(UpdaterSettingsErrorKind kind, fmt::format_string<Args...> template_text, Args&&... args) {
    return std::unexpected(UpdaterSettingsError{
        .kind = kind, .detail = fmt::format(template_text, std::forward<Args>(args)...)});
}

std::unexpected<UpdaterSettingsError> wrong_type(std::string_view path, std::string_view expected,
                                                 const JsonValue& found) {
    return refusal(UpdaterSettingsErrorKind::wrong_type, wrong_type_template, path, expected,
                   found.type_name());
}

// The member `key`, or nullptr when the object lacks it. Keys match exactly, case included.
const JsonValue* find_member(const JsonValue& object, std::string_view key) {
    // Callers pass only values they have already checked to be objects.
    const auto member = object.find(key);
    return member == object.end() ? nullptr : &*member;
}

// An empty array gives an empty list. The first non-string element stops the read and is reported
// by index; for ["a", 3] that is element 1.
std::expected<std::vector<std::string>, UpdaterSettingsError>
read_text_list(const JsonValue& value, std::string_view path) {
    if (!value.is_array()) {
        return wrong_type(path, a_list_of_texts, value);
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const JsonValue& element = value[index];
        if (!element.is_string()) {
            return refusal(UpdaterSettingsErrorKind::wrong_element_type,
                           wrong_element_type_template, path, a_list_of_texts, index,
                           element.type_name());
        }
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

std::expected<InstallMode, UpdaterSettingsError> read_install_mode(const JsonValue& value) {
    if (!value.is_string()) {
        return wrong_type(windows_install_mode_path, a_text, value);
    }
    // Names must match exactly, so "Quiet" or "basic-ui" is refused and shown quoted in the
    // message.
    const auto& name = value.get_ref<const std::string&>();
    if (name == basic_ui_name) {
        return InstallMode::basic_ui;
    }
    if (name == quiet_name) {
        return InstallMode::quiet;
    }
    if (name == passive_name) {
        return InstallMode::passive;
    }
    return refusal(UpdaterSettingsErrorKind::unknown_install_mode, unknown_install_mode_template,
                   windows_install_mode_path, basic_ui_name, quiet_name, passive_name,
                   json_quoted(name));
}

// The "windows" member; a missing member inside it keeps its default.
std::expected<WindowsUpdateOptions, UpdaterSettingsError>
read_windows_options(const JsonValue& value) {
    // A wrong type is reported under the key "windows" itself, before any member is looked at.
    if (!value.is_object()) {
        return wrong_type(windows_key, an_object, value);
    }
    WindowsUpdateOptions options;
    if (const JsonValue* args = find_member(value, installer_args_key)) {
        auto texts = read_text_list(*args, windows_installer_args_path);
        if (!texts) {
            return std::unexpected(std::move(texts.error()));
        }
        options.installer_args = std::move(*texts);
    }
    if (const JsonValue* mode = find_member(value, install_mode_key)) {
        const auto install_mode = read_install_mode(*mode);
        if (!install_mode) {
            return std::unexpected(install_mode.error());
        }
        options.install_mode = *install_mode;
    }
    return options;
}

// A switch given under both of its spellings is refused rather than guessed at.
std::expected<bool, UpdaterSettingsError> read_switch(const JsonValue& settings,
                                                      const SettingsSwitch& settings_switch) {
    const JsonValue* by_key = find_member(settings, settings_switch.key);
    const JsonValue* by_alias = find_member(settings, settings_switch.alias);
    // Checked before the types, so a switch given under both spellings is refused even when both
    // hold valid booleans.
    if (by_key != nullptr && by_alias != nullptr) {
        return refusal(UpdaterSettingsErrorKind::duplicate_switch, duplicate_switch_template,
                       settings_switch.key, settings_switch.alias);
    }
    const JsonValue* value = by_key != nullptr ? by_key : by_alias;
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        // The message names whichever spelling was actually used.
        const std::string_view path =
            by_key != nullptr ? settings_switch.key : settings_switch.alias;
        return wrong_type(path, a_boolean, *value);
    }
    return value->get<bool>();
}

std::expected<std::vector<url::Url>, UpdaterSettingsError>
parse_endpoints(const std::vector<std::string>& texts) {
    std::vector<url::Url> endpoints;
    endpoints.reserve(texts.size());
    // Stops at the first text that fails to parse and reports it quoted, with the URL parser's own
    // description of the failure.
    for (const std::string& text : texts) {
        auto endpoint = url::parse_url(text);
        if (!endpoint) {
            return refusal(UpdaterSettingsErrorKind::invalid_endpoint, invalid_endpoint_template,
                           json_quoted(text), url::describe_parse_error(endpoint.error()));
        }
        endpoints.push_back(std::move(*endpoint));
    }
    return endpoints;
}

} // namespace

std::expected<UpdaterConfig, UpdaterSettingsError> read_updater_settings(const JsonValue& value) {
    if (!value.is_object()) {
        return refusal(UpdaterSettingsErrorKind::not_an_object, not_an_object_template, an_object,
                       value.type_name());
    }
    UpdaterConfig config;
    // When endpoints are absent this stays empty, which passes every later check and yields a
    // config with no endpoints.
    std::vector<std::string> endpoint_texts;
    if (const JsonValue* endpoints = find_member(value, updater_keys::endpoints)) {
        auto texts = read_text_list(*endpoints, updater_keys::endpoints);
        if (!texts) {
            return std::unexpected(std::move(texts.error()));
        }
        endpoint_texts = std::move(*texts);
    }
    // The public key is the one required setting; a missing key is reported before any check of
    // its type.
    const JsonValue* pubkey = find_member(value, updater_keys::pubkey);
    if (pubkey == nullptr) {
        return refusal(UpdaterSettingsErrorKind::missing_pubkey, missing_pubkey_template,
                       updater_keys::pubkey);
    }
    if (!pubkey->is_string()) {
        return wrong_type(updater_keys::pubkey, a_text, *pubkey);
    }
    config.pubkey = pubkey->get<std::string>();
    if (const JsonValue* windows = find_member(value, windows_key)) {
        auto options = read_windows_options(*windows);
        if (!options) {
            return std::unexpected(std::move(options.error()));
        }
        config.windows = std::move(*options);
    }
    for (const SettingsSwitch& settings_switch : settings_switches) {
        const auto on = read_switch(value, settings_switch);
        if (!on) {
            return std::unexpected(on.error());
        }
        // Every switch is written, so the config's flags come only from these settings.
        config.*settings_switch.field = *on;
    }
    // URLs are parsed only after all type checks, so a wrongly typed setting is reported ahead of
    // a malformed endpoint.
    auto endpoints = parse_endpoints(endpoint_texts);
    if (!endpoints) {
        return std::unexpected(std::move(endpoints.error()));
    }
    config.endpoints = std::move(*endpoints);
    // With the insecure-transport switch on, endpoints of any scheme are kept. Otherwise the first
    // endpoint whose scheme is not exactly "https" fails with an empty detail.
    if (!config.dangerous_insecure_transport_protocol) {
        for (const url::Url& endpoint : config.endpoints) {
            if (endpoint.scheme() != secure_scheme) {
                return std::unexpected(UpdaterSettingsError{
                    .kind = UpdaterSettingsErrorKind::insecure_endpoint, .detail = {}});
            }
        }
    }
    return config;
}

InstallMode install_mode_of(const UpdaterConfig& config) {
    // Without a windows object the mode is passive. With one, it is that object's install_mode,
    // which keeps the WindowsUpdateOptions default when installMode was absent.
    return config.windows ? config.windows->install_mode : InstallMode::passive;
}

} // namespace zelvo
