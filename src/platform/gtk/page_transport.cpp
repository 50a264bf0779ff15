/*
 * Builds the script expression that yields the named WebKit message handler's postMessage, bound
 * to that handler, for use as the bridge's transport.
 */
#include "platform/gtk/page_transport.hpp"

#include <fmt/format.h>

namespace zelvo::gtk {
namespace {

constexpr std::string_view transport_template =
    "(function (handler) {{ return handler.postMessage.bind(handler); }})"
    "(window.webkit.messageHandlers.{})";

} // namespace

std::string webkit_bridge_transport() {
    return fmt::format(transport_template, bridge_handler_name);
}

} // namespace zelvo::gtk
