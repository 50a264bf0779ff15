/*
 * Checks that split_windows_command_line splits a parameter string as Windows programs do, that
 * installer quoting survives that split, and how utf8_lossy replaces ill-formed bytes.
 */
#include "platform/os/windows_command_line.hpp"
#include "platform/text/utf8.hpp"
#include "update/installer/installer_arguments.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

using Texts = std::vector<std::string>;

struct SplitCase {
    std::string parameters;
    Texts arguments;
};

// Backslashes are literal unless a quote follows. 2n backslashes before a quote give n and the
// quote toggles quoting, while 2n+1 give n and a literal quote. Inside quotes, "" gives one quote
// and closes the quoted part.
TEST(WindowsCommandLineTest, SplitsAsWindowsProgramsReadTheirArguments) {
    const SplitCase cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"\"a b c\" d e", {"a b c", "d", "e"}},
        {"\"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
        {"a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
        {"a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
        {"a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
        {"a\"b\"\" c d", {"ab\"", "c", "d"}},
        {"\"\" x", {"", "x"}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"trailing\\", {"trailing\\"}},
        {"/P /R /UPDATE /ARGS", {"/P", "/R", "/UPDATE", "/ARGS"}},
    };
    for (const auto& [parameters, arguments] : cases) {
        EXPECT_EQ(split_windows_command_line(parameters), arguments) << parameters;
    }
}

// Each argument is quoted, all are joined with spaces and the result is split again; the split
// must give back every argument, with ill-formed UTF-8 replaced as utf8_lossy does. The empty
// argument and trailing backslashes are the cases quoting most easily gets wrong.
TEST(WindowsCommandLineTest, QuotedSetupArgumentsRoundTrip) {
    const Texts arguments = {
        "",
        "plain",
        "a b",
        "/flag",
        "a\"b",
        "a\\\"b",
        "C:\\my dir\\",
        "C:\\plain\\",
        "tab\there",
        "\"",
        "\\\\",
        "\\\"\\",
        "end with \\\\",
        "x\"\" y\"z",
        "-key=a b",
        "multi\nline",
        "bad\xFFutf8",
        "two  blanks",
        "\\",
        "ends\\\"",
    };
    Texts quoted;
    Texts expected;
    for (const std::string& argument : arguments) {
        quoted.push_back(update::quote_exe_installer_argument(argument));
        expected.push_back(utf8_lossy(argument));
    }
    EXPECT_EQ(split_windows_command_line(update::join_arguments(quoted, " ")), expected);
}

struct LossyCase {
    std::string bytes;
    std::string text;
};

// A truncated sequence becomes one replacement character. Bytes that cannot form any valid
// sequence are replaced one each.
TEST(WindowsCommandLineTest, ReplacesIllFormedUtf8) {
    const LossyCase cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8_lossy(bytes), text);
        // Valid input is exactly the input that utf8_lossy leaves unchanged.
        EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
    }
}

} // namespace
} // namespace zelvo
