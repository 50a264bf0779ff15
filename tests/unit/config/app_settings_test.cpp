/*
 * Checks the values build_app_settings produces. These are the head fields, one main window with
 * every security option off, five bundle icons in a fixed order, and the plugin table. The fixture
 * builds the settings in SetUp before each test, and each test only reads the resulting fields.
 */
#include "config/app_settings.hpp"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace zelvo {
namespace {

class AppSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        auto built = build_app_settings();
        // A failed ASSERT in SetUp ends the test before its body runs, so no test reads settings
        // from a failed build.
        ASSERT_TRUE(built.has_value());
        settings = std::move(*built);
    }
    AppSettings settings;
};

TEST_F(AppSettingsTest, HeadValuesArePresentAndTheRestAbsent) {
    EXPECT_EQ(settings.product_name, "Zelvo");
    EXPECT_EQ(settings.version, "1.2.1");
    EXPECT_EQ(settings.app_id, "com.zelvoworks.app");
    EXPECT_FALSE(settings.schema_ref.has_value());
    EXPECT_FALSE(settings.binary_name.has_value());
    EXPECT_FALSE(settings.build.frontend_location.has_value());
}

TEST_F(AppSettingsTest, AppSectionHoldsOnlyTheMainWindowAndGrantsNothing) {
    ASSERT_EQ(settings.app.window_list.size(), 1U);
    EXPECT_EQ(settings.app.window_list.front(), build_main_window().value());
    EXPECT_FALSE(settings.app.tray.has_value());

    const SecuritySettings& security = settings.app.security;
    EXPECT_TRUE(security.capability_list.empty());
    EXPECT_FALSE(security.prototype_freeze);
    EXPECT_FALSE(security.asset_protocol.enabled);
    EXPECT_TRUE(security.asset_protocol.scope.empty());
    EXPECT_FALSE(security.content_policy.has_value());
    EXPECT_FALSE(security.dev_content_policy.has_value());
    // The expected value holds the variant's bool alternative set to false, so a vector
    // alternative, even an empty one, would not compare equal.
    EXPECT_EQ(security.unmodified_policy_directives,
              (std::variant<bool, std::vector<std::string>>(false)));
    EXPECT_FALSE(security.isolation_folder.has_value());
    EXPECT_FALSE(security.response_headers.has_value());
}

TEST_F(AppSettingsTest, BundleListsTheFiveIconsInOrder) {
    // The order of the paths is compared as well as their contents.
    EXPECT_EQ(
        settings.bundle.icon_paths,
        (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}));
}

TEST_F(AppSettingsTest, PluginsHoldTheUpdaterSettings) {
    // The plugins field must equal a fresh build_plugin_settings result, and that result has an
    // updater entry.
    EXPECT_EQ(settings.plugins, build_plugin_settings());
    EXPECT_TRUE(settings.plugins.contains("updater"));
}

} // namespace
} // namespace zelvo
