/*
 * Tests how a platform entry is chosen from a parsed update manifest for a Windows x86_64 checker.
 * Each ChoiceCase runs select_platform_entry with an optional fixed target and package kind, and
 * expects either the chosen download URL or the exact error text. The lookups by key, and the list
 * of keys tried, are also tested on their own.
 */
#include "update/check/platform_choice.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

// Parses the JSON text and reads it as a manifest; value() ends the test with an exception if
// reading fails, so every text constant here must read as a manifest.
UpdateManifest manifest_from(std::string_view json) {
    return read_update_manifest(JsonValue::parse(json)).value();
}

UpdateChecker windows_checker() {
    UpdateChecker checker;
    checker.arch = "x86_64";
    checker.os_name = "windows";
    return checker;
}

// One row of the table: an empty chosen_url means the choice must fail with exactly this error
// text, otherwise the error text is ignored; PrintTo gives gtest the row's name.
struct ChoiceCase {
    std::string_view name;
    std::string_view manifest;
    std::optional<std::string> fixed_target;
    std::optional<PackageKind> kind;
    std::string_view chosen_url; // empty: the choice fails
    std::string_view error;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// Holds both the kind key and the plain key with different URLs, so the URL that wins shows which
// key was tried first.
constexpr std::string_view both_keys = R"({"version": "1.3.0", "platforms": {
    "windows-x86_64-nsis": {"url": "https://h/setup.exe", "signature": "nsis"},
    "windows-x86_64": {"url": "https://h/plain.exe", "signature": "plain"}}})";
constexpr std::string_view plain_key = R"({"version": "1.3.0", "platforms": {
    "windows-x86_64": {"url": "https://h/plain.exe", "signature": "plain"}}})";
// These keys differ from the candidates only in case or in the OS, so a match here would show the
// key lookup is not exact.
constexpr std::string_view other_keys = R"({"version": "1.3.0", "platforms": {
    "Windows-x86_64": {"url": "https://h/a", "signature": "a"},
    "linux-x86_64": {"url": "https://h/b", "signature": "b"}}})";
// With platforms null, the top-level url and signature answer for any key, a fixed target
// included.
constexpr std::string_view top_level = R"({"version": "1.3.0", "platforms": null,
    "url": "https://h/any.msi", "signature": "top"})";

class PlatformChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, Choice) {
    const auto& param = GetParam();
    auto checker = windows_checker();
    checker.fixed_target = param.fixed_target;
    const auto chosen = select_platform_entry(checker, manifest_from(param.manifest), param.kind);
    if (param.chosen_url.empty()) {
        ASSERT_FALSE(chosen);
        EXPECT_EQ(describe_update_error(chosen.error()), param.error);
        return;
    }
    ASSERT_TRUE(chosen) << describe_update_error(chosen.error());
    EXPECT_EQ(chosen->download_url.href(), param.chosen_url);
}

// With nsis, windows-x86_64-nsis is tried before windows-x86_64; without a kind, only
// windows-x86_64 is tried, and the error lists exactly the keys tried. A fixed target replaces the
// candidates, even one naming another OS.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformChoiceTest,
    testing::Values(
        ChoiceCase{"KindKeyFirst", both_keys, {}, PackageKind::nsis, "https://h/setup.exe", ""},
        ChoiceCase{"PlainKeyWithoutKind", both_keys, {}, {}, "https://h/plain.exe", ""},
        ChoiceCase{
            "PlainKeyAsFallback", plain_key, {}, PackageKind::nsis, "https://h/plain.exe", ""},
        ChoiceCase{"NeitherKey",
                   other_keys,
                   {},
                   PackageKind::nsis,
                   "",
                   "None of the fallback platforms `[\"windows-x86_64-nsis\", "
                   "\"windows-x86_64\"]` were found in the response `platforms` object"},
        ChoiceCase{"NeitherKeyWithoutKind",
                   other_keys,
                   {},
                   {},
                   "",
                   "None of the fallback platforms `[\"windows-x86_64\"]` were found in the "
                   "response `platforms` object"},
        ChoiceCase{
            "TopLevelServesEveryKey", top_level, {}, PackageKind::msi, "https://h/any.msi", ""},
        ChoiceCase{"FixedTarget", other_keys, "linux-x86_64", PackageKind::nsis, "https://h/b", ""},
        ChoiceCase{"FixedTargetMissing", both_keys, "windows-aarch64", PackageKind::nsis, "",
                   "the platform `windows-aarch64` was not found in the response `platforms` "
                   "object"},
        ChoiceCase{"FixedTargetOnTopLevel", top_level, "anything", {}, "https://h/any.msi", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Signature lookup uses the same exact key as URL lookup; a key differing only in case, or a mere
// prefix, finds nothing.
TEST(PlatformLookupTest, SignatureFollowsTheSameKey) {
    const auto manifest = manifest_from(both_keys);
    EXPECT_EQ(find_platform_signature(manifest, "windows-x86_64-nsis"), "nsis");
    EXPECT_EQ(find_platform_signature(manifest, "windows-x86_64"), "plain");
    EXPECT_FALSE(find_platform_signature(manifest, "WINDOWS-x86_64"));
    EXPECT_FALSE(find_platform_url(manifest, "windows"));
    EXPECT_EQ(find_platform_signature(manifest_from(top_level), "whatever"), "top");
}

// Keys are os-arch-kind then os-arch; with no kind there is only os-arch, so windows, x86 and no
// kind give just windows-x86.
TEST(CandidateKeysTest, KindKeyThenPlainKey) {
    EXPECT_EQ(candidate_platform_keys("windows", "x86_64", PackageKind::nsis),
              (std::vector<std::string>{"windows-x86_64-nsis", "windows-x86_64"}));
    EXPECT_EQ(candidate_platform_keys("linux", "aarch64", PackageKind::app_image),
              (std::vector<std::string>{"linux-aarch64-appimage", "linux-aarch64"}));
    EXPECT_EQ(candidate_platform_keys("windows", "x86", std::nullopt),
              (std::vector<std::string>{"windows-x86"}));
}

} // namespace
} // namespace zelvo::update
