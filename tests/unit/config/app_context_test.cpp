/*
 * Checks what build_app_context assembles from a set of compiled assets: the default window icon,
 * a permission authority that grants nothing, the built-in settings and package details, and the
 * boxed asset store. Every test goes through built_context, which builds the context and reports
 * the build's error text when the build fails. The tests also pin which parts share storage and
 * which hold their own copies. The icon pixels are shared with the default icon, while the two
 * product-name strings are separate.
 */
#include "config/app_context.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo {
namespace {

// Takes the assets by value and moves them into the build; the default argument gives an empty
// store.
AppContext built_context(CompiledAssets assets = {}) {
    auto context = build_app_context(std::move(assets));
    // The message is formed only on failure, so error() is never read from a successful result.
    EXPECT_TRUE(context.has_value()) << (context ? "" : context.error().text);
    return std::move(*context);
}

TEST(AppContextTest, CarriesTheIconAndNothingOptionalElse) {
    const AppContext context = built_context();
    EXPECT_FALSE(context.app_icon_bytes.has_value());
    EXPECT_EQ(context.global_scripts, nullptr);
    ASSERT_TRUE(context.window_icon.has_value());
    EXPECT_EQ(context.window_icon->width, 32U);
    EXPECT_EQ(context.window_icon->height, 32U);
    EXPECT_EQ(context.window_icon->pixels.size(), 4096U);
    // Equal data pointers show the context uses the default icon's pixels rather than its own
    // copy; 4096 bytes for 32 by 32 pixels works out to four bytes per pixel.
    EXPECT_EQ(context.window_icon->pixels.data(), default_window_icon().pixels.data());
}

TEST(AppContextTest, AuthorityHoldsTheCatalogueAndGrantsNothing) {
    const AppContext context = built_context();
    const PermissionAuthority& authority = context.permission_authority;
    // The authority wraps the full catalogue yet has no granted or refused commands, no scopes and
    // no app grants, the same as an authority built from an empty permission set.
    EXPECT_EQ(authority.catalogue, build_permission_catalogue());
    EXPECT_TRUE(authority.granted_commands.empty());
    EXPECT_TRUE(authority.refused_commands.empty());
    EXPECT_TRUE(authority.scope_store.command_scopes.empty());
    EXPECT_TRUE(authority.scope_store.global_scopes.empty());
    EXPECT_TRUE(authority.scope_store.command_scope_cache.empty());
    EXPECT_FALSE(authority.has_app_grants);
}

TEST(AppContextTest, SettingsAndPackageDetailsEachCarryNameAndVersion) {
    const AppContext context = built_context();
    ASSERT_TRUE(context.settings.product_name.has_value());
    EXPECT_EQ(*context.settings.product_name, "Zelvo");
    EXPECT_EQ(context.settings.version, "1.2.1");
    EXPECT_EQ(context.settings.app_id, "com.zelvoworks.app");
    EXPECT_EQ(context.package_details.product_name, "Zelvo");
    EXPECT_EQ(context.package_details.version, (SemanticVersion{1, 2, 1, "", ""}));
    // Different data pointers show the package details keep their own copy of the product name
    // instead of sharing the settings' string.
    EXPECT_NE(context.package_details.product_name.data(), context.settings.product_name->data());
    EXPECT_EQ(context.settings, build_app_settings().value());
    EXPECT_EQ(context.package_details, build_package_details().value());
}

TEST(AppContextTest, BoxesTheAssetsItIsGiven) {
    const AppContext empty = built_context();
    // The asset pointer is non-null even when no assets were given, and the empty store lists and
    // finds nothing.
    ASSERT_NE(empty.assets, nullptr);
    EXPECT_TRUE(empty.assets->list_assets().empty());
    EXPECT_FALSE(empty.assets->find_asset("index.html").has_value());

    CompiledAssets given;
    given.files["a.txt"] = {0x0b, 0x00, 0x80, 0x61, 0x03}; // Brotli stream of "a"
    const AppContext context = built_context(std::move(given));
    ASSERT_NE(context.assets, nullptr);
    // find_asset decompresses the stored bytes, so the lookup gives the single byte 'a' rather
    // than the five stored bytes.
    EXPECT_EQ(context.assets->find_asset("a.txt"), std::vector<std::uint8_t>{'a'});
}

TEST(AppContextTest, TwoBuildsAreEqual) {
    const AppContext first = built_context();
    const AppContext second = built_context();
    EXPECT_EQ(first.settings, second.settings);
    EXPECT_EQ(first.package_details, second.package_details);
    EXPECT_EQ(first.permission_authority.catalogue, second.permission_authority.catalogue);
    EXPECT_EQ(first.permission_authority.granted_commands,
              second.permission_authority.granted_commands);
    EXPECT_EQ(first.permission_authority.refused_commands,
              second.permission_authority.refused_commands);
    EXPECT_EQ(first.permission_authority.has_app_grants,
              second.permission_authority.has_app_grants);
    EXPECT_EQ(first.assets->files, second.assets->files);
    // Both builds point at the same icon pixels, and both leave app_icon_bytes empty and
    // global_scripts null, so those compare equal too.
    EXPECT_EQ(first.window_icon->pixels.data(), second.window_icon->pixels.data());
    EXPECT_EQ(first.app_icon_bytes, second.app_icon_bytes);
    EXPECT_EQ(first.global_scripts, second.global_scripts);
}

} // namespace
} // namespace zelvo
