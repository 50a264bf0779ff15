#include "update/check/package_kind.hpp"

#include <array>
#include <string>
#include <utility>

namespace zelvo::update {
namespace {

// The marker that the packaging step rewrites: a fixed prefix and the three-letter kind code.
// Volatile, so every read sees the bytes that are in the executable file.
[[gnu::used]] volatile const char package_kind_marker[] = "ZELVO_PACKAGE_KIND_MARK:NSS";
static_assert(sizeof package_kind_marker - 1 == 27);

constexpr std::array<std::pair<std::string_view, PackageKind>, 5> known_markers = {{
    {"ZELVO_PACKAGE_KIND_MARK:DEB", PackageKind::deb},
    {"ZELVO_PACKAGE_KIND_MARK:RPM", PackageKind::rpm},
    {"ZELVO_PACKAGE_KIND_MARK:APP", PackageKind::app_image},
    {"ZELVO_PACKAGE_KIND_MARK:MSI", PackageKind::msi},
    {"ZELVO_PACKAGE_KIND_MARK:NSS", PackageKind::nsis},
}};

} // namespace

std::string_view package_kind_name(PackageKind kind) {
    switch (kind) {
    case PackageKind::deb:
        return "deb";
    case PackageKind::rpm:
        return "rpm";
    case PackageKind::app_image:
        return "appimage";
    case PackageKind::msi:
        return "msi";
    case PackageKind::nsis:
        return "nsis";
    }
    std::unreachable();
}

std::optional<PackageKind> package_kind_from_marker(std::string_view marker) {
    for (const auto& [text, kind] : known_markers) {
        if (marker == text) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<PackageKind> detect_package_kind() {
    std::string marker;
    for (std::size_t i = 0; i + 1 < sizeof package_kind_marker; ++i) {
        marker += package_kind_marker[i];
    }
    return package_kind_from_marker(marker);
}

} // namespace zelvo::update
