#pragma once

#include "config/app_settings.hpp"
#include "config/compiled_assets.hpp"
#include "config/package_details.hpp"
#include "config/permission_authority.hpp"
#include "config/window_icon.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// Everything built in that the window shell runs on.
struct AppContext {
    AppSettings settings;
    std::unique_ptr<CompiledAssets> assets;
    std::optional<RgbaImage> window_icon;
    std::optional<std::vector<std::uint8_t>> app_icon_bytes;
    PackageDetails package_details;
    PermissionAuthority permission_authority;
    const std::vector<std::string_view>* global_scripts = nullptr; // nullptr: absent
};

// Describes the built-in value that failed to parse.
struct ContextBuildError {
    std::string text;
};

// Builds the context from the built-in values; the assets are moved into a box of their own.
std::expected<AppContext, ContextBuildError> build_app_context(CompiledAssets assets);

} // namespace zelvo
