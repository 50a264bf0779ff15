/*
 * Builds the command-line arguments that hand an update to either a setup program or Windows
 * Installer. Mode selection maps each InstallMode to fixed switches. Launch arguments are quoted
 * by one of two rules: the backslash-escaping rule for a setup program's command line, or the
 * doubled-quote rule for the text of the LAUNCHAPPARGS property. The collectors put switches,
 * quoted launch arguments and caller-given installer arguments in a fixed order, and
 * join_arguments turns a list into one parameter string.
 */
#include "update/installer/installer_arguments.hpp"

#include "platform/text/utf8.hpp"

#include <utility>

namespace zelvo::update {
namespace {

constexpr std::string_view silent_argument = "/S";
constexpr std::string_view passive_argument = "/P";
constexpr std::string_view restart_argument = "/R";
constexpr std::string_view msi_basic_ui_argument = "/qb+";
constexpr std::string_view msi_quiet_argument = "/quiet";
constexpr std::string_view msi_passive_argument = "/passive";
constexpr std::string_view update_argument = "/UPDATE";
constexpr std::string_view arguments_marker = "/ARGS";
constexpr std::string_view msi_install_argument = "/i";
constexpr std::string_view msi_prompt_restart_argument = "/promptrestart";
constexpr std::string_view msi_auto_launch_property = "AUTOLAUNCHAPP=True";
constexpr std::string_view msi_launch_arguments_name = "LAUNCHAPPARGS=";
constexpr std::string_view msi_empty_argument = "\"\"\"\"";
constexpr std::string_view msi_escaped_quote = "\"\"\"\"";
constexpr std::string_view msi_inner_quote = "\"\"";

// An empty argument is quoted so it still counts as an argument; besides a tab or a blank, any
// slash also triggers quoting.
bool needs_exe_quoting(std::string_view text) {
    return text.empty() || text.find_first_of("\t /") != std::string_view::npos;
}

} // namespace

std::vector<std::string> exe_mode_arguments(InstallMode mode) {
    switch (mode) {
    case InstallMode::basic_ui:
        return {};
    case InstallMode::quiet:
        return {std::string(silent_argument), std::string(restart_argument)};
    case InstallMode::passive:
        return {std::string(passive_argument), std::string(restart_argument)};
    }
    // Every enumerator returns above, so reaching here is undefined behaviour.
    std::unreachable();
}

std::string_view msi_mode_argument(InstallMode mode) {
    switch (mode) {
    case InstallMode::basic_ui:
        return msi_basic_ui_argument;
    case InstallMode::quiet:
        return msi_quiet_argument;
    case InstallMode::passive:
        return msi_passive_argument;
    }
    std::unreachable();
}

std::string quote_exe_installer_argument(std::string_view argument) {
    const std::string text = utf8_lossy(argument);
    const bool quoted = needs_exe_quoting(text);
    std::string out;
    if (quoted) {
        out += '"';
    }
    // Counts the run of backslashes just before the current character. The run matters only when a
    // double quote or the closing quote follows it.
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            // Doubles the pending run and adds one more backslash to escape the quote. For
            // example, a\"b becomes a\\\"b: one backslash was already written, so two more go in
            // before the quote.
            out.append(backslashes + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        out += c;
    }
    if (quoted) {
        out.append(backslashes, '\\');
        out += '"';
    }
    return out;
}

std::string quote_msi_property_argument(std::string_view argument) {
    const std::string text = utf8_lossy(argument);
    // Returning here means escaped below is never empty, so front() is valid.
    if (text.empty()) {
        return std::string(msi_empty_argument);
    }
    // Text with neither a blank nor a double quote is returned as it is, without wrapping.
    if (text.find_first_of(" \"") == std::string::npos) {
        return text;
    }
    std::string escaped;
    for (const char c : text) {
        if (c == '"') {
            escaped += msi_escaped_quote;
        } else {
            escaped += c;
        }
    }
    // The = is searched after escaping; the inserted quotes contain no =, so it splits the text
    // where the input did.
    const std::size_t equals = escaped.find('=');
    std::string out;
    // For -name=value only the value is wrapped: -dir=C:\My Files becomes -dir=""C:\My Files"".
    // Without a leading minus or without =, the whole escaped text is wrapped, so a b becomes ""a
    // b"".
    if (escaped.front() == '-' && equals != std::string::npos) {
        out += std::string_view(escaped).substr(0, equals + 1);
        out += msi_inner_quote;
        out += std::string_view(escaped).substr(equals + 1);
        out += msi_inner_quote;
        return out;
    }
    out += msi_inner_quote;
    out += escaped;
    out += msi_inner_quote;
    return out;
}

std::vector<std::string>
collect_exe_installer_arguments(InstallMode mode, std::span<const std::string> launch_arguments,
                                std::span<const std::string> installer_arguments) {
    // Mode switches come first, then /UPDATE and /ARGS. Each launch argument after /ARGS is
    // quoted, and the installer arguments are appended last, as given.
    std::vector<std::string> arguments = exe_mode_arguments(mode);
    arguments.emplace_back(update_argument);
    arguments.emplace_back(arguments_marker);
    for (const std::string& argument : launch_arguments) {
        arguments.push_back(quote_exe_installer_argument(argument));
    }
    arguments.insert(arguments.end(), installer_arguments.begin(), installer_arguments.end());
    return arguments;
}

std::vector<std::string>
collect_msi_installer_arguments(InstallMode mode, std::string_view quoted_package_path,
                                std::span<const std::string> launch_arguments,
                                std::span<const std::string> installer_arguments) {
    std::vector<std::string> arguments;
    arguments.emplace_back(msi_install_argument);
    arguments.emplace_back(quoted_package_path);
    arguments.emplace_back(msi_mode_argument(mode));
    arguments.emplace_back(msi_prompt_restart_argument);
    // Here the installer arguments come before the two properties, whereas the setup-program list
    // puts them last.
    arguments.insert(arguments.end(), installer_arguments.begin(), installer_arguments.end());
    arguments.emplace_back(msi_auto_launch_property);
    std::vector<std::string> quoted_launch_arguments;
    for (const std::string& argument : launch_arguments) {
        quoted_launch_arguments.push_back(quote_msi_property_argument(argument));
    }
    // The quoted launch arguments are joined with single blanks and the whole list is wrapped in
    // one pair of double quotes; with no launch arguments this gives LAUNCHAPPARGS="".
    std::string property(msi_launch_arguments_name);
    property += '"';
    property += join_arguments(quoted_launch_arguments, " ");
    property += '"';
    arguments.push_back(std::move(property));
    return arguments;
}

// The separator goes only before items after the first, so a single item comes back unchanged.
std::string join_arguments(std::span<const std::string> items, std::string_view separator) {
    std::string joined;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0) {
            joined += separator;
        }
        joined += items[index];
    }
    return joined;
}

} // namespace zelvo::update
