/*
 * Assembles AppSettings from constants: the product name, the build's version text, the app
 * identifier, a single main window, the packaging icon list and the plugin settings. Only the
 * window step can fail, and its URL parse error is passed back unchanged. The schema reference,
 * binary name and build section stay empty.
 */
#include "config/app_settings.hpp"

#include "build_config.hpp"

#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view product_name = "Zelvo";
constexpr std::string_view app_id = "com.zelvoworks.app";

// Icon files of the packaging step, in the order it takes them.
constexpr std::string_view icon_paths[] = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
    "icons/icon.icns", "icons/icon.ico",
};

// Copies each icon path into an owned string, keeping the array's order; reserve sizes the vector
// for all five at once.
BundleSettings build_bundle_settings() {
    BundleSettings bundle;
    bundle.icon_paths.reserve(std::size(icon_paths));
    for (std::string_view path : icon_paths) {
        bundle.icon_paths.emplace_back(path);
    }
    return bundle;
}

} // namespace

std::expected<AppSettings, url::ParseError> build_app_settings() {
    std::string name(product_name);
    std::string version(build_config::version);
    std::string identifier(app_id);
    auto window = build_main_window();
    if (!window) {
        return std::unexpected(window.error());
    }
    AppSection app;
    // The main window is the only entry in window_list.
    app.window_list.push_back(std::move(*window));
    BundleSettings bundle = build_bundle_settings();
    PluginSettings plugins = build_plugin_settings();
    // The version is the build's text as is; it is not parsed here.
    return AppSettings{.schema_ref = std::nullopt,
                       .product_name = std::move(name),
                       .binary_name = std::nullopt,
                       .version = std::move(version),
                       .app_id = std::move(identifier),
                       .app = std::move(app),
                       .build = {},
                       .bundle = std::move(bundle),
                       .plugins = std::move(plugins)};
}

} // namespace zelvo
