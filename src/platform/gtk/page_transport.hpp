#pragma once

#include <string>
#include <string_view>

namespace zelvo::gtk {

// Name of the script message handler through which the bridge posts page calls.
inline constexpr std::string_view bridge_handler_name = "zelvoIpc";

// The bridge's transport on WebKit: the handler's postMessage, whose promise the shell's reply
// settles.
std::string webkit_bridge_transport();

} // namespace zelvo::gtk
