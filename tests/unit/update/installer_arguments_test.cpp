/*
 * Checks how installer command lines are built on Windows. There are two quoting schemes: one for
 * setup-program arguments and one for Windows Installer property values. The collect functions put
 * mode flags, quoted launch arguments and extra arguments in a fixed order, and join_arguments
 * makes the final text.
 */
#include "update/installer/installer_arguments.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

using Texts = std::vector<std::string>;

struct QuotingCase {
    std::string argument;
    std::string quoted;
};

// An argument is wrapped in quotes when it is empty, holds a space or tab, or starts with '/'. An
// inner quote gets a backslash, and backslashes right before a quote are doubled, so "a\\\"b"
// becomes a\\\\\\\"b. Trailing backslashes are doubled only when the argument gets closing quotes
// ("C:\\my dir\\" ends in two), and other backslashes stay as they are. A byte that is not valid
// UTF-8 becomes the replacement character EF BF BD.
TEST(InstallerArgumentsTest, QuotesSetupProgramArguments) {
    const QuotingCase cases[] = {
        {"", "\"\""},
        {"plain", "plain"},
        {"a b", "\"a b\""},
        {"/flag", "\"/flag\""},
        {"a\"b", "a\\\"b"},
        {"a\\\"b", "a\\\\\\\"b"},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
        {"tab\there", "\"tab\there\""},
        {"C:\\plain\\", "C:\\plain\\"},
        {"a\\\\b", "a\\\\b"},
        {"say \"hi\\\"", "\"say \\\"hi\\\\\\\"\""},
        {"bad\xFFtext", "bad\xEF\xBF\xBDtext"},
    };
    for (const auto& [argument, quoted] : cases) {
        EXPECT_EQ(quote_exe_installer_argument(argument), quoted) << argument;
    }
}

// Here every quote is written doubled. Wrapping quotes become "" and an inner quote becomes """".
// For a "-key=value" argument only the part after '=' is quoted, while an argument without '=' is
// quoted whole. An incomplete UTF-8 sequence is replaced just like an invalid byte.
TEST(InstallerArgumentsTest, QuotesMsiPropertyArguments) {
    const QuotingCase cases[] = {
        {"", "\"\"\"\""},
        {"plain", "plain"},
        {"a b", "\"\"a b\"\""},
        {"a\"b", "\"\"a\"\"\"\"b\"\""},
        {"-key=value", "-key=value"},
        {"-key=a b", "-key=\"\"a b\"\""},
        {"-flag with space", "\"\"-flag with space\"\""},
        {"-key=say \"x\"", "-key=\"\"say \"\"\"\"x\"\"\"\"\"\""},
        {"bad\xC3", "bad\xEF\xBF\xBD"},
    };
    for (const auto& [argument, quoted] : cases) {
        EXPECT_EQ(quote_msi_property_argument(argument), quoted) << argument;
    }
}

TEST(InstallerArgumentsTest, WritesEachLaunchArgumentIntoTheMsiPropertyText) {
    // The launch arguments are quoted one by one, joined, and then put inside one outer pair of
    // quotes. For example, the empty argument becomes """" inside the outer pair, six quotes in
    // all.
    const QuotingCase cases[] = {
        {"", "LAUNCHAPPARGS=\"\"\"\"\"\""},
        {"plain", "LAUNCHAPPARGS=\"plain\""},
        {"a b", "LAUNCHAPPARGS=\"\"\"a b\"\"\""},
    };
    for (const auto& [argument, property] : cases) {
        const Texts launch = {argument};
        EXPECT_EQ(
            collect_msi_installer_arguments(InstallMode::passive, "\"p.msi\"", launch, {}).back(),
            property)
            << argument;
    }
}

TEST(InstallerArgumentsTest, CollectsSetupProgramArgumentsPerMode) {
    // Launch arguments are quoted, but extra arguments such as "--x y" are passed exactly as
    // given.
    const Texts launch = {"a b", "plain"};
    const Texts extra = {"/NCRC", "--x y"};
    // basic_ui adds no mode flags, quiet adds "/S /R" and passive adds "/P /R". "/UPDATE /ARGS"
    // always follows, even when no launch arguments come after it.
    EXPECT_EQ(collect_exe_installer_arguments(InstallMode::basic_ui, launch, extra),
              (Texts{"/UPDATE", "/ARGS", "\"a b\"", "plain", "/NCRC", "--x y"}));
    EXPECT_EQ(collect_exe_installer_arguments(InstallMode::quiet, launch, extra),
              (Texts{"/S", "/R", "/UPDATE", "/ARGS", "\"a b\"", "plain", "/NCRC", "--x y"}));
    EXPECT_EQ(collect_exe_installer_arguments(InstallMode::passive, launch, extra),
              (Texts{"/P", "/R", "/UPDATE", "/ARGS", "\"a b\"", "plain", "/NCRC", "--x y"}));
    EXPECT_EQ(collect_exe_installer_arguments(InstallMode::passive, {}, {}),
              (Texts{"/P", "/R", "/UPDATE", "/ARGS"}));
}

// The order is "/i", the package (passed in already quoted), the mode flag, "/promptrestart", the
// extra arguments, "AUTOLAUNCHAPP=True" and then the launch-argument property. The mode flag is
// /qb+ for basic_ui, /quiet for quiet and /passive for passive.
TEST(InstallerArgumentsTest, CollectsMsiArgumentsPerMode) {
    const Texts launch = {"a b", "-k=v"};
    const Texts extra = {"REBOOT=ReallySuppress"};
    // This is the two launch arguments after msi quoting, joined by a space and wrapped in one
    // outer pair of quotes.
    const std::string property = "LAUNCHAPPARGS=\"\"\"a b\"\" -k=v\"";
    EXPECT_EQ(
        collect_msi_installer_arguments(InstallMode::basic_ui, "\"C:\\t\\Z.msi\"", launch, extra),
        (Texts{"/i", "\"C:\\t\\Z.msi\"", "/qb+", "/promptrestart", "REBOOT=ReallySuppress",
               "AUTOLAUNCHAPP=True", property}));
    EXPECT_EQ(collect_msi_installer_arguments(InstallMode::quiet, "\"Z.msi\"", launch, extra)[2],
              "/quiet");
    EXPECT_EQ(collect_msi_installer_arguments(InstallMode::passive, "\"Z.msi\"", {}, {}),
              (Texts{"/i", "\"Z.msi\"", "/passive", "/promptrestart", "AUTOLAUNCHAPP=True",
                     "LAUNCHAPPARGS=\"\""}));
}

TEST(InstallerArgumentsTest, JoinsWithTheSeparator) {
    EXPECT_EQ(join_arguments(Texts{}, " "), "");
    EXPECT_EQ(join_arguments(Texts{"one"}, " "), "one");
    // Empty elements still get a separator on each side, so two spaces surround the missing middle
    // element.
    EXPECT_EQ(join_arguments(Texts{"one", "", "three"}, " "), "one  three");
    EXPECT_EQ(join_arguments(Texts{"a", "b"}, ", "), "a, b");
}

} // namespace
} // namespace zelvo::update
