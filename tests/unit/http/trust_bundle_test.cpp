/*
 * Checks that join_trust_bundle inserts a line break only where the first part lacks one, and that
 * build_trust_bundle yields the system bundle followed by the extra authority file named in
 * build_config. read_file loads whole files so the test can compare them byte for byte with the
 * built bundle.
 */
#include "build_config.hpp"
#include "platform/http/trust_bundle.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zelvo::http {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

TEST(JoinTrustBundleTest, LineBreakOnlyWhenMissing) {
    EXPECT_EQ(join_trust_bundle("A\n", "B\n"), "A\nB\n");
    // A first part without a final newline gets one added, so "A" and "B\n" give "A\nB\n".
    EXPECT_EQ(join_trust_bundle("A", "B\n"), "A\nB\n");
    // An empty first part gets no line break at all.
    EXPECT_EQ(join_trust_bundle("", "B\n"), "B\n");
}

// The test build trusts the test authority in addition to the system store, not instead of it.
TEST(BuildTrustBundleTest, SystemBundleThenExtraAuthority) {
    ASSERT_STRNE(build_config::extra_ca_file, "");
    const auto system_path = system_bundle_path();
    ASSERT_TRUE(system_path);
    const std::string system_bundle = read_file(*system_path);
    // A non-empty system bundle keeps the starts_with check from passing trivially.
    ASSERT_FALSE(system_bundle.empty());
    const std::string extra = read_file(build_config::extra_ca_file);

    const auto& bundle = build_trust_bundle();
    ASSERT_TRUE(bundle);
    // Both the outer result and the value inside it must be present before value() is read.
    ASSERT_TRUE(bundle->has_value());
    EXPECT_TRUE(bundle->value().starts_with(system_bundle));
    EXPECT_TRUE(bundle->value().ends_with(extra));
}

} // namespace
} // namespace zelvo::http
