/*
 * Checks how update manifests are read and validated. JSON text is parsed into a JsonValue, and
 * read_update_manifest turns that value into an UpdateManifest or an exact error string. The
 * parameterized failure suite pins one message per malformed input. The remaining tests cover the
 * object and array layouts, "name" standing in for "version", nulls read as absent,
 * parse_manifest_json refusing NUL bytes and trailing content, and exact case-sensitive key
 * matching.
 */
#include "update/check/update_manifest.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

// Hands the parsed value straight to the reader, so every failure input below is well-formed JSON
// and each expected message comes from the reader rather than the parser.
std::expected<UpdateManifest, std::string> read(std::string_view json) {
    return read_update_manifest(JsonValue::parse(json));
}

// Pairs an input document with the exact error text the reader must return; the comparison is a
// full string equality, so wording changes in the reader break these cases.
struct FailureCase {
    std::string_view json;
    std::string_view message;
    // Prints only the JSON so a failing parameter is reported by its input instead of raw struct
    // bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.json; }
};

class ManifestFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ManifestFailureTest, ReaderMessage) {
    const auto manifest = read(GetParam().json);
    // Asserting first matters because calling error() on an expected that holds a value is
    // undefined.
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.error(), GetParam().message);
}

// "name" and "version" fill the same field, so giving both is a duplicate. Leading lowercase 'v'
// characters are stripped, so "vvv" leaves an empty version while 'V' is not stripped. Top-level
// url and signature report "was not set" rather than "missing field", while inside a platform
// entry both are plainly required. The array layout needs exactly 6 elements, and a platform array
// needs exactly 2.
INSTANTIATE_TEST_SUITE_P(
    Failures, ManifestFailureTest,
    testing::Values(
        FailureCase{
            R"({"name": "1.3.0", "version": "1.3.0", "url": "https://h/p", "signature": "s"})",
            "duplicate field `version`"},
        FailureCase{R"({"url": "https://h/p", "signature": "s"})", "missing field `version`"},
        FailureCase{R"({"version": null, "url": "https://h/p", "signature": "s"})",
                    "invalid type for `version`: expected a string, found null"},
        FailureCase{R"({"version": 13, "url": "https://h/p", "signature": "s"})",
                    "invalid type for `version`: expected a string, found a number"},
        FailureCase{R"({"version": "", "url": "https://h/p", "signature": "s"})",
                    "empty string, expected a semver version"},
        FailureCase{R"({"version": "vvv", "url": "https://h/p", "signature": "s"})",
                    "empty string, expected a semver version"},
        FailureCase{R"({"version": "V1.3.0", "url": "https://h/p", "signature": "s"})",
                    "unexpected character 'V' while parsing major version number"},
        FailureCase{
            R"({"version": "1.3.0", "notes": ["a"], "url": "https://h/p", "signature": "s"})",
            "invalid type for `notes`: expected a string or null, found an array"},
        FailureCase{
            R"({"version": "1.3.0", "platforms": [], "url": "https://h/p", "signature": "s"})",
            "invalid type for `platforms`: expected an object or null, found an array"},
        FailureCase{R"({"version": "1.3.0", "url": true, "signature": "s"})",
                    "invalid type for `url`: expected a string or null, found a boolean"},
        FailureCase{R"({"version": "1.3.0", "url": "/relative", "signature": "s"})",
                    "invalid value for `url`: relative URL without a base"},
        FailureCase{R"({"version": "1.3.0", "signature": "s"})",
                    "the `url` field was not set on the updater response"},
        FailureCase{R"({"version": "1.3.0", "url": null})",
                    "the `url` field was not set on the updater response"},
        FailureCase{R"({"version": "1.3.0", "platforms": null, "url": "https://h/p"})",
                    "the `signature` field was not set on the updater response"},
        FailureCase{
            R"({"version": "1.3.0", "pub_date": "2024-13-01T00:00:00Z", "url": "https://h/p", "signature": "s"})",
            "invalid value for `pub_date`: the month is out of range"},
        FailureCase{
            R"({"version": "1.3.0", "pub_date": "yesterday", "url": "https://h/p", "signature": "s"})",
            "invalid value for `pub_date`: expected 4 digits for the year"},
        FailureCase{R"({"version": "1.3.0", "platforms": {"windows-x86_64": {"signature": "s"}}})",
                    "missing field `url`"},
        FailureCase{R"({"version": "1.3.0", "platforms": {"windows-x86_64": {}}})",
                    "missing field `url`"},
        FailureCase{
            R"({"version": "1.3.0", "platforms": {"windows-x86_64": {"url": "https://h/p"}}})",
            "missing field `signature`"},
        FailureCase{
            R"({"version": "1.3.0", "platforms": {"windows-x86_64": {"url": "https://h/p", "signature": null}}})",
            "invalid type for `signature`: expected a string, found null"},
        FailureCase{R"({"version": "1.3.0", "platforms": {"windows-x86_64": "https://h/p"}})",
                    "invalid type for the platform `windows-x86_64`: expected an object or an "
                    "array of 2 elements, found a string"},
        FailureCase{R"({"version": "1.3.0", "platforms": {"windows-x86_64": ["https://h/p"]}})",
                    "invalid length for the platform `windows-x86_64`: expected an array of 2 "
                    "elements, found 1"},
        FailureCase{R"("1.3.0")", "invalid type for the update manifest: expected an object or an "
                                  "array of 6 elements, found a string"},
        FailureCase{R"(["1.3.0", null, null, null, "https://h/p"])",
                    "invalid length for the update manifest: expected an array of 6 elements, "
                    "found 5"},
        FailureCase{R"([null, null, null, null, "https://h/p", "s"])",
                    "invalid type for `version`: expected a string, found null"}));

// Unknown fields such as "extra" are skipped whatever their shape. Both leading 'v's of "vv1.3.0"
// are dropped, giving 1.3.0. pub_date is kept as the original text, fraction and offset included.
TEST(ManifestReadTest, ObjectFormWithoutPlatforms) {
    const auto manifest = read(R"({"version": "vv1.3.0", "notes": "Fixes", "pub_date":
        "2024-05-01T12:30:00.5+02:00", "url": "https://releases.example/zelvo.msi",
        "signature": "c2ln", "extra": {"ignored": [1, 2]}})");
    ASSERT_TRUE(manifest) << manifest.error();
    // SemanticVersion fields run major, minor, patch, pre-release, build; empty strings mean none.
    EXPECT_EQ(manifest->version, (SemanticVersion{1, 3, 0, "", ""}));
    EXPECT_EQ(manifest->notes, "Fixes");
    EXPECT_EQ(manifest->pub_date, "2024-05-01T12:30:00.5+02:00");
    EXPECT_FALSE(manifest->platforms);
    ASSERT_TRUE(manifest->url);
    EXPECT_EQ(manifest->url->href(), "https://releases.example/zelvo.msi");
    EXPECT_EQ(manifest->signature, "c2ln");
}

// With platforms given, no top-level url or signature is needed. "1.3.0-beta.1+b7" splits into
// pre-release "beta.1" and build "b7". Extra keys inside a platform entry, like "x", are ignored.
TEST(ManifestReadTest, NameStandsForVersionAndNullIsAbsent) {
    const auto manifest = read(R"({"name": "1.3.0-beta.1+b7", "notes": null, "pub_date": null,
        "platforms": {"windows-x86_64": {"url": "https://h/a.exe", "signature": "s1", "x": 1}}})");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->version, (SemanticVersion{1, 3, 0, "beta.1", "b7"}));
    EXPECT_FALSE(manifest->notes);
    EXPECT_FALSE(manifest->pub_date);
    ASSERT_TRUE(manifest->platforms);
    ASSERT_EQ(manifest->platforms->size(), 1u);
    EXPECT_EQ(manifest->platforms->at("windows-x86_64").url.href(), "https://h/a.exe");
    EXPECT_EQ(manifest->platforms->at("windows-x86_64").signature, "s1");
}

// Top-level signature still has its type checked even when platforms are present. An empty
// platforms object yields an empty map rather than an absent one, and a lone top-level url without
// a signature is then accepted.
TEST(ManifestReadTest, TopLevelUrlIsStillCheckedBesidePlatforms) {
    EXPECT_EQ(read(R"({"version": "1.3.0", "platforms": {}, "signature": 5})").error(),
              "invalid type for `signature`: expected a string or null, found a number");
    const auto unused = read(R"({"version": "1.3.0", "platforms": {}, "url": "https://h/x"})");
    ASSERT_TRUE(unused);
    EXPECT_TRUE(unused->platforms->empty());
}

// Array positions are version, notes, pub_date, platforms, url, signature. Each platform value may
// itself be a two-element [url, signature] array, and trailing nulls leave url and signature
// unset.
TEST(ManifestReadTest, ArrayForms) {
    const auto manifest = read(R"(["v1.3.0", "Fixes", "2024-05-01T12:30:00Z",
        {"windows-x86_64": ["https://h/a.exe", "s1"]}, null, null])");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->version, (SemanticVersion{1, 3, 0, "", ""}));
    EXPECT_EQ(manifest->notes, "Fixes");
    EXPECT_EQ(manifest->platforms->at("windows-x86_64").url.href(), "https://h/a.exe");
    EXPECT_EQ(manifest->platforms->at("windows-x86_64").signature, "s1");
}

// nlohmann's parser alone would take a NUL byte for the end of its input and accept the first
// case.
TEST(ManifestJsonTest, BodyIsOneJsonDocumentWithoutANulByte) {
    using namespace std::string_literals;
    const std::string manifest = R"({"version": "1.3.0", "url": "https://h/p", "signature": "s"})";
    // Trailing whitespace, including CR LF, after the single document is accepted.
    const auto whole = parse_manifest_json(manifest + " \r\n");
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)["version"], "1.3.0");

    // Rejected bodies, in order: a NUL followed by junk, a trailing NUL, a NUL inside a string, a
    // NUL between tokens, a leading NUL, a second JSON value after the first, and an empty body.
    for (const std::string& body :
         {manifest + "\0 and this is not JSON {{{"s, manifest + "\0"s,
          R"({"version": "1.3.0\0", "url": "https://h/p", "signature": "s"})"s,
          R"({"version":)"s + "\0"s + R"( "1.3.0"})", "\0"s + manifest, manifest + " {}", ""s}) {
        // PrintToString makes the offending body, NUL bytes included, appear in the failure
        // output.
        EXPECT_FALSE(parse_manifest_json(body)) << testing::PrintToString(body);
    }
}

// Only "name" is an alias. Case and camelCase variants yield no field, so such keys fall among the
// ignored ones.
TEST(ManifestKeyTest, KeysMatchExactly) {
    EXPECT_EQ(match_manifest_key("version"), ManifestField::version);
    EXPECT_EQ(match_manifest_key("name"), ManifestField::version);
    EXPECT_EQ(match_manifest_key("pub_date"), ManifestField::pub_date);
    EXPECT_EQ(match_manifest_key("signature"), ManifestField::signature);
    EXPECT_FALSE(match_manifest_key("Version"));
    EXPECT_FALSE(match_manifest_key("pubDate"));
}

} // namespace
} // namespace zelvo::update
