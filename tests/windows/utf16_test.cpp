/*
 * Tests to_utf16 and to_utf8: a round trip that includes a four-byte character and empty strings,
 * the replacement of invalid UTF-8 bytes, and nullopt from to_utf8 for an unpaired low surrogate.
 */
#include "platform/win32/utf16.hpp"

#include <gtest/gtest.h>

namespace zelvo::win32 {
namespace {

TEST(Utf16, ConvertsBothWays) {
    const std::string text = "Zelvo \xC3\xBC \xE2\x9C\x93 \xF0\x9F\x93\xA6";
    const std::wstring wide = L"Zelvo \u00FC \u2713 \U0001F4E6";
    EXPECT_EQ(to_utf16(text), wide);
    EXPECT_EQ(to_utf8(wide), text);
    EXPECT_EQ(to_utf16(""), L"");
    EXPECT_EQ(to_utf8(L""), "");
}

TEST(Utf16, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // The literal is split because 'b' is a hex digit and would otherwise extend the \xFF escape.
    EXPECT_EQ(to_utf16("a\xFF"
                       "b"),
              L"a\uFFFDb");
}

TEST(Utf16, UnpairedSurrogateIsNotText) {
    // 0xDC00 is a low surrogate with no high surrogate before it.
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xDC00), L'b'};
    EXPECT_EQ(to_utf8(std::wstring_view(unpaired, 3)), std::nullopt);
}

} // namespace
} // namespace zelvo::win32
