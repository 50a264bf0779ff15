#pragma once

#include <string>
#include <string_view>

namespace zelvo::window_shell {

// The page-side call interface: defines window.__ZELVO_INTERNALS__.invoke(cmd, payload, options),
// which posts {cmd, payload, id, key, headers} to the shell and settles its promise from the
// shell's answer {id, value} or {id, error}. An answer of null leaves the promise pending.
// `transport` is the backend's script expression for a function that posts one message and
// returns a promise of the shell's answer.
std::string make_bridge_script(std::string_view call_key, std::string_view transport);

} // namespace zelvo::window_shell
