/*
 * Wraps a plug-in's script in a function that runs at once, so its top-level names stay local to
 * that function.
 */
#include "platform/window_shell/page_script.hpp"

namespace zelvo::window_shell {
namespace {

constexpr std::string_view plugin_script_head = "(function () { ";
constexpr std::string_view plugin_script_tail = " })();";

} // namespace

std::string wrap_plugin_script(std::string_view script) {
    std::string wrapped;
    // Reserving the exact total lets both appends run without reallocating: 15 + 10 + 6 = 31 bytes
    // for a ten-byte script.
    wrapped.reserve(plugin_script_head.size() + script.size() + plugin_script_tail.size());
    wrapped.append(plugin_script_head).append(script).append(plugin_script_tail);
    return wrapped;
}

} // namespace zelvo::window_shell
