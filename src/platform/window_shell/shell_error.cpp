/*
 * Builds the error reported when a request can no longer reach the event loop, with fixed text.
 */
#include "platform/window_shell/shell_error.hpp"

#include <string_view>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view event_loop_closed_text = "the event loop has already ended";

} // namespace

ShellError event_loop_closed_error() {
    return {ShellErrorKind::event_loop_closed, std::string(event_loop_closed_text)};
}

} // namespace zelvo::window_shell
