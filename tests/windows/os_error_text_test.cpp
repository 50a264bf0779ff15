#include "platform/win32/os_error_text.hpp"
#include "platform/win32/windows_headers.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

struct OsErrorCase {
    int code;
    std::string text;
};

// The messages are the system's own; these are Wine's English ones. Wine's NTDLL has no message
// table, so an NT code gets the fallback text there. 0x10000005 is code 5 with FACILITY_NT_BIT:
// found only when the bit is cleared for the lookup, and shown unchanged.
TEST(DescribeOsError, SystemMessageWithoutTrailingLineBreakThenTheCode) {
    if (!test::running_under_wine()) {
        GTEST_SKIP() << "expected texts are Wine's";
    }
    const std::vector<OsErrorCase> cases = {
        {ERROR_FILE_NOT_FOUND, "File not found. (os error 2)"},
        {ERROR_ACCESS_DENIED, "Access denied. (os error 5)"},
        {0x10000005, "Access denied. (os error 268435461)"},
        {static_cast<int>(0xD0000008),
         "OS Error -805306360 (FormatMessageW() returned error 317) (os error -805306360)"},
        {0x01234567, "OS Error 19088743 (FormatMessageW() returned error 317) (os error 19088743)"},
    };
    for (const OsErrorCase& c : cases) {
        EXPECT_EQ(describe_os_error(c.code), c.text) << "code " << c.code;
    }
}

TEST(MessageFromUtf16, RemovesOnlyTrailingBlanksAndLineBreaks) {
    EXPECT_EQ(message_from_utf16(5, L"Access denied.\r\n"), "Access denied.");
    EXPECT_EQ(message_from_utf16(5, L"  two\r\nlines \t\n\f\r \r\n"), "  two\r\nlines");
    EXPECT_EQ(message_from_utf16(5, L"keeps\vvertical tab\v"), "keeps\vvertical tab\v");
    EXPECT_EQ(message_from_utf16(5, L" \r\n"), "");
    EXPECT_EQ(message_from_utf16(5, L"Zugriff verweigert \u2013 \u00FC\r\n"),
              "Zugriff verweigert \xE2\x80\x93 \xC3\xBC");
}

TEST(MessageFromUtf16, InvalidUtf16GivesTheFallbackText) {
    const wchar_t unpaired[] = {L'x', static_cast<wchar_t>(0xD800), L'\r', L'\n'};
    EXPECT_EQ(message_from_utf16(42, std::wstring_view(unpaired, 4)),
              "OS Error 42 (FormatMessageW() returned invalid UTF-16)");
}

} // namespace
} // namespace zelvo::win32
