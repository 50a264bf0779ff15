#pragma once

#include <optional>
#include <string_view>

namespace zelvo::update {

// How the running build was packaged.
enum class PackageKind { deb, rpm, app_image, msi, nsis };

// The name used in endpoint URLs and platform keys: "deb", "rpm", "appimage", "msi", "nsis".
std::string_view package_kind_name(PackageKind kind);

// The kind named by a 27-character marker text; none for any other text.
std::optional<PackageKind> package_kind_from_marker(std::string_view marker);

// The kind of this build, read from the marker compiled into the executable.
std::optional<PackageKind> detect_package_kind();

} // namespace zelvo::update
