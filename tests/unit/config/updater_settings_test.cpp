/*
 * Tests for read_updater_settings, which turns a parsed JSON value into an UpdaterConfig or an
 * UpdaterSettingsError, and for describe_updater_settings_error, which renders that error as text.
 * The helpers parse JSON text first, and refusal_of turns any result into a single string so a
 * table of inputs can be checked against exact messages. Covered are the built-in settings,
 * endpoint order, the rule that endpoints must be secure unless a switch allows otherwise, the two
 * spellings of the danger switches, exact key matching, Windows install options and every refusal
 * text.
 */
#include "build_config.hpp"
#include "config/plugin_settings.hpp"
#include "config/updater_settings.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zelvo {
namespace {

constexpr std::string_view insecure_text =
    "The configured updater endpoint must use a secure protocol like `https`.";

std::expected<UpdaterConfig, UpdaterSettingsError> read(std::string_view json) {
    return read_updater_settings(JsonValue::parse(json));
}

// The reader's error text, or a marker when it accepted the value.
std::string refusal_of(std::string_view json) {
    const auto config = read(json);
    // A marker instead of error() lets an unexpected success show up as a plain string mismatch.
    return config.has_value() ? "(accepted)" : describe_updater_settings_error(config.error());
}

TEST(UpdaterSettingsTest, BuiltInValueReadsWithDefaults) {
    const PluginSettings settings = build_plugin_settings();
    // Reads the "updater" entry that build_plugin_settings provides, so this test checks the
    // settings that ship with the build.
    const auto config = read_updater_settings(settings.at("updater"));
    ASSERT_TRUE(config.has_value()) << describe_updater_settings_error(config.error());
    ASSERT_EQ(config->endpoints.size(), 1U);
    EXPECT_EQ(config->endpoints[0].scheme(), "https");
    // The endpoint template's braces are percent-encoded by URL parsing (%7B and %7D), so the
    // encoded form is searched for.
    EXPECT_NE(config->endpoints[0].href().find("latest-%7B%7Btarget%7D%7D.json"), std::string::npos)
        << config->endpoints[0].href();
    EXPECT_EQ(config->pubkey, build_config::update_pubkey);
    EXPECT_FALSE(config->windows.has_value());
    EXPECT_FALSE(config->dangerous_insecure_transport_protocol);
    EXPECT_FALSE(config->dangerous_accept_invalid_certs);
    EXPECT_FALSE(config->dangerous_accept_invalid_hostnames);
    // Without a "windows" object, install_mode_of falls back to passive.
    EXPECT_EQ(install_mode_of(*config), InstallMode::passive);
}

TEST(UpdaterSettingsTest, EndpointsAreKeptInOrder) {
    const auto config = read(R"({"endpoints": ["https://a.example/1", "https://b.example/2"],
                                 "pubkey": "k"})");
    ASSERT_TRUE(config.has_value()) << describe_updater_settings_error(config.error());
    ASSERT_EQ(config->endpoints.size(), 2U);
    EXPECT_EQ(config->endpoints[0].href(), "https://a.example/1");
    EXPECT_EQ(config->endpoints[1].href(), "https://b.example/2");
}

TEST(UpdaterSettingsTest, InsecureEndpointIsRefusedUnlessAllowed) {
    EXPECT_EQ(insecure_endpoint_text, insecure_text);
    // An http endpoint is refused, an ftp endpoint later in the list refuses the whole config, and
    // an explicit false switch counts as not set.
    EXPECT_EQ(refusal_of(R"({"endpoints": ["http://a.example/"], "pubkey": "k"})"), insecure_text);
    EXPECT_EQ(
        refusal_of(R"({"endpoints": ["https://a.example/", "ftp://b.example/"], "pubkey": "k"})"),
        insecure_text);
    EXPECT_EQ(refusal_of(R"({"endpoints": ["http://a.example/"], "pubkey": "k",
                       "dangerousInsecureTransportProtocol": false})"),
              insecure_text);
    // The switch is accepted under both its camelCase and its kebab-case spelling; value[key] =
    // true inserts the key into the parsed object.
    for (const char* key :
         {"dangerousInsecureTransportProtocol", "dangerous-insecure-transport-protocol"}) {
        JsonValue value =
            JsonValue::parse(R"({"endpoints": ["http://a.example/"], "pubkey": "k"})");
        value[key] = true;
        const auto config = read_updater_settings(value);
        ASSERT_TRUE(config.has_value())
            << key << ": " << describe_updater_settings_error(config.error());
        EXPECT_TRUE(config->dangerous_insecure_transport_protocol);
        // With the switch on, the http endpoint is kept with its scheme unchanged.
        EXPECT_EQ(config->endpoints.at(0).scheme(), "http");
    }
}

TEST(UpdaterSettingsTest, SwitchesAreReadUnderEitherSpelling) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop check the field that each key is expected to set.
        bool UpdaterConfig::*field;
    };
    for (const Case& c : {
             Case{"dangerousAcceptInvalidCerts", &UpdaterConfig::dangerous_accept_invalid_certs},
             Case{"dangerous-accept-invalid-certs", &UpdaterConfig::dangerous_accept_invalid_certs},
             Case{"dangerousAcceptInvalidHostnames",
                  &UpdaterConfig::dangerous_accept_invalid_hostnames},
             Case{"dangerous-accept-invalid-hostnames",
                  &UpdaterConfig::dangerous_accept_invalid_hostnames},
         }) {
        JsonValue value = JsonValue::parse(R"({"pubkey": "k"})");
        value[c.key] = true;
        const auto config = read_updater_settings(value);
        ASSERT_TRUE(config.has_value())
            << c.key << ": " << describe_updater_settings_error(config.error());
        // Applies the pointer to member to the read config to fetch the field that c.key should
        // have turned on.
        EXPECT_TRUE((*config).*c.field) << c.key;
    }
}

TEST(UpdaterSettingsTest, MissingEndpointsReadAsEmptyList) {
    const auto config = read(R"({"pubkey": "k"})");
    ASSERT_TRUE(config.has_value()) << describe_updater_settings_error(config.error());
    EXPECT_TRUE(config->endpoints.empty());
    EXPECT_EQ(config->pubkey, "k");
}

TEST(UpdaterSettingsTest, KeysMatchExactlyAndOthersAreSkipped) {
    // Keys that differ only in case, and unknown keys, are skipped without checking their values,
    // so "Endpoints" with an http URL neither fills the list nor triggers the insecure rule.
    const auto config = read(R"({"Endpoints": ["http://a.example/"], "endpoint": 5,
                                 "pubkey": "k", "Windows": 7, "extra": {"x": null},
                                 "DangerousAcceptInvalidCerts": true})");
    ASSERT_TRUE(config.has_value()) << describe_updater_settings_error(config.error());
    EXPECT_TRUE(config->endpoints.empty());
    EXPECT_FALSE(config->windows.has_value());
    EXPECT_FALSE(config->dangerous_accept_invalid_certs);
    // A wrongly cased "PubKey" is skipped the same way, so the required key counts as missing.
    EXPECT_EQ(refusal_of(R"({"PubKey": "k"})"),
              "the updater settings lack the required key \"pubkey\"");
}

TEST(UpdaterSettingsTest, WindowsOptionsAreRead) {
    const auto config = read(R"({"pubkey": "k", "windows": {"installerArgs": ["/S", "/D=C:\\x"],
                                 "installMode": "quiet", "other": 1}})");
    ASSERT_TRUE(config.has_value()) << describe_updater_settings_error(config.error());
    ASSERT_TRUE(config->windows.has_value());
    // Installer arguments are kept verbatim; each JSON "\\" becomes one backslash, which the C++
    // literal also holds.
    EXPECT_EQ(config->windows->installer_args, (std::vector<std::string>{"/S", "/D=C:\\x"}));
    EXPECT_EQ(install_mode_of(*config), InstallMode::quiet);

    const auto defaults = read(R"({"pubkey": "k", "windows": {}})");
    ASSERT_TRUE(defaults.has_value()) << describe_updater_settings_error(defaults.error());
    // An empty "windows" object yields default options, and the mode is again passive.
    EXPECT_EQ(defaults->windows, WindowsUpdateOptions{});
    EXPECT_EQ(install_mode_of(*defaults), InstallMode::passive);
}

TEST(UpdaterSettingsTest, InstallModeNames) {
    for (const auto& [name, mode] :
         {std::pair{"basicUi", InstallMode::basic_ui}, std::pair{"quiet", InstallMode::quiet},
          std::pair{"passive", InstallMode::passive}}) {
        JsonValue value = JsonValue::parse(R"({"pubkey": "k", "windows": {}})");
        // Replaces the mode inside the nested object of an otherwise valid value before reading
        // it.
        value["windows"]["installMode"] = name;
        const auto config = read_updater_settings(value);
        ASSERT_TRUE(config.has_value())
            << name << ": " << describe_updater_settings_error(config.error());
        EXPECT_EQ(install_mode_of(*config), mode) << name;
    }
}

struct RefusedCase {
    std::string json;
    std::string error;
};

// Failure output names the case by its JSON input only.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.json);
}

class RefusedSettingsTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSettingsTest, ReadFailsWithItsText) {
    EXPECT_EQ(refusal_of(GetParam().json), GetParam().error) << GetParam().json;
}

// Type names in the messages are JSON kinds (array, null, number, string), and element indexes
// start at 0. The URL error for "not a url" is reported even though the first endpoint is
// insecure, so an invalid URL takes precedence over the scheme rule. Install mode names match
// case-sensitively, a newline in a rejected value is written back as \n, and giving a switch under
// both spellings is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSettingsTest,
    testing::Values(
        RefusedCase{R"({"endpoints": ["https://a.example/"]})",
                    "the updater settings lack the required key \"pubkey\""},
        RefusedCase{R"(["https://a.example/"])",
                    "the updater settings must be an object, not array"},
        RefusedCase{R"(null)", "the updater settings must be an object, not null"},
        RefusedCase{R"({"pubkey": 5})",
                    "the updater setting \"pubkey\" must be a text, not number"},
        RefusedCase{R"({"pubkey": null})",
                    "the updater setting \"pubkey\" must be a text, not null"},
        RefusedCase{R"({"endpoints": "https://a.example/", "pubkey": "k"})",
                    "the updater setting \"endpoints\" must be a list of texts, not string"},
        RefusedCase{R"({"endpoints": ["https://a.example/", 3], "pubkey": "k"})",
                    "the updater setting \"endpoints\" must be a list of texts, but its element 1 "
                    "is number"},
        RefusedCase{
            R"({"endpoints": ["http://a.example/", "not a url"], "pubkey": "k"})",
            "the updater endpoint \"not a url\" is not a valid URL: " +
                std::string(url::describe_parse_error(url::ParseError::relative_url_without_base))},
        RefusedCase{R"({"endpoints": ["https://a.example:99999/"], "pubkey": "k"})",
                    "the updater endpoint \"https://a.example:99999/\" is not a valid URL: " +
                        std::string(url::describe_parse_error(url::ParseError::invalid_port))},
        RefusedCase{R"({"pubkey": "k", "windows": []})",
                    "the updater setting \"windows\" must be an object, not array"},
        RefusedCase{R"({"pubkey": "k", "windows": {"installerArgs": "/S"}})",
                    "the updater setting \"windows.installerArgs\" must be a list of texts, not "
                    "string"},
        RefusedCase{R"({"pubkey": "k", "windows": {"installMode": "Quiet"}})",
                    "the updater setting \"windows.installMode\" must be \"basicUi\", \"quiet\" "
                    "or \"passive\", not \"Quiet\""},
        RefusedCase{R"({"pubkey": "k", "windows": {"installMode": "a\nb"}})",
                    "the updater setting \"windows.installMode\" must be \"basicUi\", \"quiet\" "
                    "or \"passive\", not \"a\\nb\""},
        RefusedCase{R"({"pubkey": "k", "windows": {"installMode": 1}})",
                    "the updater setting \"windows.installMode\" must be a text, not number"},
        RefusedCase{R"({"pubkey": "k", "dangerousAcceptInvalidCerts": "true"})",
                    "the updater setting \"dangerousAcceptInvalidCerts\" must be a boolean, not "
                    "string"},
        RefusedCase{R"({"pubkey": "k", "dangerous-accept-invalid-hostnames": 1})",
                    "the updater setting \"dangerous-accept-invalid-hostnames\" must be a "
                    "boolean, not number"},
        RefusedCase{R"({"pubkey": "k", "dangerousInsecureTransportProtocol": true,
                        "dangerous-insecure-transport-protocol": true})",
                    "the updater setting \"dangerousInsecureTransportProtocol\" is given twice, "
                    "also as \"dangerous-insecure-transport-protocol\""}));

} // namespace
} // namespace zelvo
