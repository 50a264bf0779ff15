/*
 * Checks the built-in package details: the product name, a version of 1, 2, 1 with two empty text
 * parts, an empty authors string, the package name and a one-line description.
 */
#include "config/package_details.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(PackageDetailsTest, BuiltInDetails) {
    const auto details = build_package_details();
    // On failure the test output describes the version error.
    ASSERT_TRUE(details.has_value()) << describe_version_error(details.error());
    EXPECT_EQ(details->product_name, "Zelvo");
    EXPECT_EQ(details->version, (SemanticVersion{1, 2, 1, "", ""}));
    EXPECT_EQ(details->authors, "");
    EXPECT_EQ(details->package_name, "zelvo-desktop");
}

TEST(PackageDetailsTest, DescriptionIsOneLineOf57CharactersNamingTheDomain) {
    const auto details = build_package_details();
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->description.size(), 57U);
    // Every character must be printable ASCII, 0x20 through 0x7E, so line breaks and tabs are
    // ruled out.
    EXPECT_TRUE(
        std::ranges::all_of(details->description, [](char c) { return c >= 0x20 && c < 0x7F; }));
    EXPECT_NE(details->description.find("zelvo.example"), std::string_view::npos);
}

} // namespace
} // namespace zelvo
