/*
 * Checks that make_update_checker copies the endpoints, version, settings and launch arguments
 * into the checker, and takes the extract path from the executable's parent folder. It must fail
 * with a described error when no endpoint is set or the executable path has no parent folder. The
 * two helpers build the shared inputs: settings with one endpoint and a key, and package details
 * at version 1.2.1.
 */
#include "update/check/update_checker.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

// Settings that pass the endpoint check: one endpoint whose {{target}} placeholder is left
// unexpanded, plus a pubkey text.
UpdaterConfig settings_with_endpoint() {
    UpdaterConfig settings;
    settings.endpoints.push_back(
        url::parse_url("https://releases.example/latest-{{target}}.json").value());
    settings.pubkey = "cHVia2V5";
    return settings;
}

PackageDetails zelvo_details() {
    return PackageDetails{"Zelvo", SemanticVersion{1, 2, 1, "", ""}, "", "", "zelvo-desktop"};
}

TEST(UpdateCheckerTest, CheckerFromSettingsDetailsAndArguments) {
    auto settings = settings_with_endpoint();
    // Windows installer options are set so the test can show installer_arguments is taken from
    // them; it expects them copied even though os_name is linux.
    settings.windows = WindowsUpdateOptions{{"/NCRC"}, InstallMode::quiet};
    const auto checker = make_update_checker(settings, zelvo_details(),
                                             {"/opt/zelvo/zelvo", "--flag"}, "/opt/zelvo/zelvo");
    ASSERT_TRUE(checker) << describe_update_error(checker.error());
    EXPECT_EQ(checker->endpoints, settings.endpoints);
    EXPECT_EQ(checker->current_version, (SemanticVersion{1, 2, 1, "", ""}));
    EXPECT_FALSE(checker->fixed_target);
    EXPECT_EQ(checker->arch, "x86_64");
    EXPECT_EQ(checker->os_name, "linux");
    EXPECT_TRUE(checker->request_headers.empty());
    EXPECT_EQ(checker->updater_settings, settings);
    EXPECT_FALSE(checker->timeout);
    EXPECT_FALSE(checker->proxy);
    EXPECT_FALSE(checker->no_proxy);
    EXPECT_FALSE(checker->client_customizer);
    EXPECT_FALSE(checker->version_comparer);
    EXPECT_EQ(checker->app_name, "Zelvo");
    // The extract path is the executable's parent folder: /opt/zelvo/zelvo gives /opt/zelvo.
    EXPECT_EQ(checker->extract_path, "/opt/zelvo");
    EXPECT_EQ(checker->installer_arguments, std::vector<std::string>{"/NCRC"});
    EXPECT_EQ(checker->launch_arguments, (std::vector<std::string>{"/opt/zelvo/zelvo", "--flag"}));
}

TEST(UpdateCheckerTest, NoEndpoints) {
    const auto checker =
        make_update_checker(UpdaterConfig{}, zelvo_details(), {}, "/opt/zelvo/zelvo");
    ASSERT_FALSE(checker);
    EXPECT_EQ(describe_update_error(checker.error()), "Updater does not have any endpoints set.");
}

TEST(UpdateCheckerTest, ExecutableWithoutParentFolder) {
    // The root, a bare name and an empty path each have no parent folder to extract into, so each
    // must fail the same way even though an endpoint is set.
    for (const char* path : {"/", "zelvo", ""}) {
        const auto checker =
            make_update_checker(settings_with_endpoint(), zelvo_details(), {}, path);
        ASSERT_FALSE(checker) << path;
        EXPECT_EQ(describe_update_error(checker.error()),
                  "Failed to determine updater package extract path.");
    }
}

} // namespace
} // namespace zelvo::update
