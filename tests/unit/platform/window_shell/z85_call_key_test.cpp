/*
 * Checks the Z85 encoder against the reference vector and against the smallest and largest
 * four-byte group. It also checks that draw_call_key gives a different 20-character key from the
 * Z85 alphabet on each call.
 */
#include "platform/window_shell/call_key.hpp"
#include "platform/window_shell/z85.hpp"

#include <array>
#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
    const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    EXPECT_EQ(encode_z85(bytes), "HelloWorld");
}

TEST(Z85, EncodesTheExtremes) {
    EXPECT_EQ(encode_z85(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
    EXPECT_EQ(encode_z85(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
}

TEST(CallKey, IsTwentyZ85CharactersAndFreshEachTime) {
    const auto first = draw_call_key();
    const auto second = draw_call_key();
    ASSERT_TRUE(first && second);
    // Z85 turns each four bytes into five characters, so 20 characters carry 16 bytes.
    EXPECT_EQ(first->size(), 20U);
    EXPECT_NE(*first, *second);
    constexpr std::string_view alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    EXPECT_EQ(first->find_first_not_of(alphabet), std::string::npos);
}

} // namespace
} // namespace zelvo::window_shell
