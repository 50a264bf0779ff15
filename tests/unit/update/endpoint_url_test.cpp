/*
 * Checks how update endpoint URLs get their "{{name}}" placeholders filled and how the version is
 * escaped for them. Each endpoint is first normalised by url::parse_url, so the braces may arrive
 * percent-encoded, and fill_endpoint_placeholders must replace both the plain and the encoded
 * form.
 */
#include "platform/url/url.hpp"
#include "update/check/endpoint_url.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

// The fields are, in order, the current version, target, arch and bundle type, as the expected
// fills show.
const PlaceholderValues windows_values{"1.2.1", "windows", "x86_64", "nsis"};

// Only '+', control bytes such as 0x01 and 0x7F, and bytes of 0x80 and above are encoded, with
// upper-case hex. Space, '/', '-' and '.' pass through unchanged.
TEST(PercentEncodeVersionTest, PlusControlsAndNonAsciiOnly) {
    EXPECT_EQ(percent_encode_version("1.2.1"), "1.2.1");
    EXPECT_EQ(percent_encode_version("1.2.1+b7"), "1.2.1%2Bb7");
    EXPECT_EQ(percent_encode_version("1.2.1-rc.1+a+b"), "1.2.1-rc.1%2Ba%2Bb");
    EXPECT_EQ(percent_encode_version(std::string_view("\x01 \x7f\xc3\xa9/", 6)), "%01 %7F%C3%A9/");
}

struct FillCase {
    std::string_view endpoint;
    std::string_view filled;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.endpoint; }
};

class FillPlaceholdersTest : public testing::TestWithParam<FillCase> {};

// The endpoint goes through the URL parser first, as the updater's settings do.
TEST_P(FillPlaceholdersTest, BothForms) {
    // href() percent-encodes braces and spaces in the path, so a path placeholder arrives as
    // "%7B%7Btarget%7D%7D".
    const auto endpoint = url::parse_url(GetParam().endpoint);
    ASSERT_TRUE(endpoint);
    // The cases show that a repeated placeholder is filled at every place it occurs, in the path
    // and in the query. A single-brace name or a name with spaces inside the braces is not a
    // placeholder and stays encoded.
    EXPECT_EQ(fill_endpoint_placeholders(endpoint->href(), windows_values), GetParam().filled);
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, FillPlaceholdersTest,
    testing::Values(FillCase{"https://releases.example/storage/v1/object/public/desktop-releases/"
                             "latest-{{target}}.json",
                             "https://releases.example/storage/v1/object/public/desktop-releases/"
                             "latest-windows.json"},
                    FillCase{"https://h/{{target}}/{{arch}}/{{bundle_type}}/{{current_version}}",
                             "https://h/windows/x86_64/nsis/1.2.1"},
                    FillCase{"https://h/latest.json?target={{target}}&v={{current_version}}",
                             "https://h/latest.json?target=windows&v=1.2.1"},
                    FillCase{"https://h/{{target}}-{{target}}?t={{target}}",
                             "https://h/windows-windows?t=windows"},
                    FillCase{"https://h/{target}/{{ target }}",
                             "https://h/%7Btarget%7D/%7B%7B%20target%20%7D%7D"}));

// The encoded pass matches upper-case "%7B%7B" and "%7D%7D" only, so the lower-case form is left
// untouched. Here the target value "{{arch}}" is put in by the encoded pass and then becomes
// "x86_64" in the plain pass.
TEST(FillPlaceholdersTest, EncodedFormsAreReplacedBeforePlainOnes) {
    // A value that itself holds a plain placeholder is filled once more by the plain pass.
    const PlaceholderValues values{"1.2.1", "{{arch}}", "x86_64", "unknown"};
    EXPECT_EQ(fill_endpoint_placeholders("https://h/%7B%7Btarget%7D%7D", values),
              "https://h/x86_64");
    EXPECT_EQ(fill_endpoint_placeholders("https://h/%7b%7btarget%7d%7d", values),
              "https://h/%7b%7btarget%7d%7d");
}

} // namespace
} // namespace zelvo::update
