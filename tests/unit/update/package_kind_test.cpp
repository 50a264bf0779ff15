/*
 * Checks how the package kind is found: this build reports the setup-program kind, a marker maps
 * to a kind only when the whole marker text matches, and each kind has a lowercase name.
 */
#include "update/check/package_kind.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

TEST(PackageKindTest, ThisBuildIsASetupProgram) {
    EXPECT_EQ(detect_package_kind(), PackageKind::nsis);
    EXPECT_EQ(package_kind_name(PackageKind::nsis), "nsis");
}

// Only the exact prefix followed by one of the listed upper-case codes counts; a lower-case code,
// one letter more or less, or another prefix gives no kind.
TEST(PackageKindTest, WholeMarkerMustMatch) {
    EXPECT_EQ(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:DEB"), PackageKind::deb);
    EXPECT_EQ(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:RPM"), PackageKind::rpm);
    EXPECT_EQ(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:APP"), PackageKind::app_image);
    EXPECT_EQ(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:MSI"), PackageKind::msi);
    EXPECT_FALSE(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:nss"));
    EXPECT_FALSE(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:NSSX"));
    EXPECT_FALSE(package_kind_from_marker("ZELVO_PACKAGE_KIND_MARK:NS"));
    EXPECT_FALSE(package_kind_from_marker("OTHER_PACKAGE_KIND_MARK:NSS"));
}

TEST(PackageKindTest, NamesOfTheKinds) {
    EXPECT_EQ(package_kind_name(PackageKind::deb), "deb");
    EXPECT_EQ(package_kind_name(PackageKind::rpm), "rpm");
    EXPECT_EQ(package_kind_name(PackageKind::app_image), "appimage");
    EXPECT_EQ(package_kind_name(PackageKind::msi), "msi");
}

} // namespace
} // namespace zelvo::update
