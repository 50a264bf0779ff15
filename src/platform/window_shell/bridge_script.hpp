#pragma once

#include <string>
#include <string_view>

namespace zelvo::window_shell {

// Name of the script message handler through which the bridge posts page calls.
inline constexpr std::string_view bridge_handler_name = "zelvoIpc";

// The page-side call interface: defines window.__ZELVO_INTERNALS__.invoke(cmd, payload, options),
// which posts {cmd, payload, id, key, headers} to the shell and settles its promise from the
// shell's answer {id, value} or {id, error}. An answer of null leaves the promise pending.
std::string make_bridge_script(std::string_view call_key);

} // namespace zelvo::window_shell
