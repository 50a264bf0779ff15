#include "platform/minisign/base64.hpp"
#include "support/minisign_tool.hpp"

#include <gtest/gtest.h>
#include <random>

namespace zelvo {
namespace {

struct DecodeCase {
    std::string_view text;
    std::string_view decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class Base64Decodes : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decodes, ToTheEncodedBytes) {
    const auto decoded = decode_base64(GetParam().text);
    ASSERT_TRUE(decoded.has_value()) << describe_base64_error(decoded.error());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, Base64Decodes,
                         testing::Values(DecodeCase{"", ""}, DecodeCase{"Zg==", "f"},
                                         DecodeCase{"Zm8=", "fo"}, DecodeCase{"Zm9v", "foo"},
                                         DecodeCase{"Zm9vYmFy", "foobar"},
                                         DecodeCase{"+/+/", "\xfb\xff\xbf"},
                                         DecodeCase{"AAAAAA==", std::string_view("\0\0\0\0", 4)}));

struct FailureCase {
    std::string_view text;
    std::string_view message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class Base64Refuses : public testing::TestWithParam<FailureCase> {};

TEST_P(Base64Refuses, WithTheDecoderText) {
    const auto decoded = decode_base64(GetParam().text);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(describe_base64_error(decoded.error()), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Refuses,
    testing::Values(
        // Foreign characters, the first one counting, "=" inside the text included.
        FailureCase{"RWSzjVGvLJc5%/7p", "Invalid symbol 37, offset 12."},
        FailureCase{"Zm9v\nYmFy", "Invalid symbol 10, offset 4."},
        FailureCase{"Zm-vYm_y", "Invalid symbol 45, offset 2."},
        FailureCase{"Zg==Zg==", "Invalid symbol 61, offset 2."},
        FailureCase{"Zm9vY%", "Invalid symbol 37, offset 5."},
        FailureCase{"Zm9vYmF\xc3\xa9", "Invalid symbol 195, offset 7."},
        FailureCase{"Z===", "Invalid symbol 61, offset 1."},
        FailureCase{"====", "Invalid symbol 61, offset 0."},
        FailureCase{"Zg=A", "Invalid symbol 61, offset 2."},
        FailureCase{"Zg===", "Invalid symbol 61, offset 2."},
        FailureCase{"Zm8==", "Invalid symbol 61, offset 3."},
        // Lengths no Base64 text can have.
        FailureCase{"Z", "Invalid input length: 1"},
        FailureCase{"Zm9vY", "Invalid input length: 5"},
        FailureCase{"Zm9vYmFyZ", "Invalid input length: 9"},
        // Missing or partial padding.
        FailureCase{"Zg", "Invalid padding"}, FailureCase{"Zg=", "Invalid padding"},
        FailureCase{"Zm8", "Invalid padding"}, FailureCase{"Zm9vYmE", "Invalid padding"},
        // Leftover bits that a canonical encoder leaves zero.
        FailureCase{"Zh==", "Invalid last symbol 104, offset 1."},
        FailureCase{"Zm9=", "Invalid last symbol 57, offset 2."},
        FailureCase{"Zm9vYm9=", "Invalid last symbol 57, offset 6."}));

// The decoder reads what coreutils' base64 writes, for every tail length.
TEST(Base64, ReadsWhatTheBase64ToolWrites) {
    test::TemporaryFolder dir;
    std::mt19937 random(7);
    for (std::size_t size = 0; size < 40; ++size) {
        std::string bytes(size, '\0');
        for (auto& byte : bytes) {
            byte = static_cast<char>(random());
        }
        const auto input = dir.path() / "input";
        const auto output = dir.path() / "output";
        test::write_file(input, bytes);
        ASSERT_EQ(test::run_tool({"base64", "-w0", input.string()}, output.string()), 0);
        const auto decoded = decode_base64(test::read_file(output));
        ASSERT_TRUE(decoded.has_value()) << describe_base64_error(decoded.error());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes) << "size " << size;
    }
}

} // namespace
} // namespace zelvo
