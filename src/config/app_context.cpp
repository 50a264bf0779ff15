/*
 * Builds the AppContext from values compiled into the program: the settings, the package details,
 * and a permission authority made from the built-in catalogue with no resolved permissions. A
 * settings URL error or a version error is turned into ContextBuildError text and ends the build.
 * The assets are moved into a heap box, and the icon bytes and global scripts stay absent.
 */
#include "config/app_context.hpp"

#include <utility>

namespace zelvo {

std::expected<AppContext, ContextBuildError> build_app_context(CompiledAssets assets) {
    auto settings = build_app_settings();
    if (!settings) {
        return std::unexpected(
            ContextBuildError{std::string(url::describe_parse_error(settings.error()))});
    }
    // The box is made before the version step, so on a version failure the early return frees it.
    auto boxed_assets = std::make_unique<CompiledAssets>(std::move(assets));
    auto package_details = build_package_details();
    if (!package_details) {
        return std::unexpected(ContextBuildError{describe_version_error(package_details.error())});
    }
    PermissionCatalogue catalogue = build_permission_catalogue();
    // With empty ResolvedPermissions no command is granted or refused, so resolve_command_access
    // returns nothing for every command.
    PermissionAuthority authority =
        build_permission_authority(std::move(catalogue), ResolvedPermissions{});
    return AppContext{.settings = std::move(*settings),
                      .assets = std::move(boxed_assets),
                      .window_icon = default_window_icon(),
                      .app_icon_bytes = std::nullopt,
                      .package_details = std::move(*package_details),
                      .permission_authority = std::move(authority),
                      .global_scripts = nullptr};
}

} // namespace zelvo
