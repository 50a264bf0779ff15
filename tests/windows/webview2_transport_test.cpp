/*
 * Checks that the bridge script built with the WebView2 transport assigns that transport to post,
 * is called with window.chrome.webview, has no webkit reference, and embeds the given key as a
 * quoted string.
 */
#include "platform/win32/webview2_transport.hpp"
#include "platform/window_shell/bridge_script.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zelvo::win32 {
namespace {

TEST(WebView2Transport, TheBridgePostsThroughTheWebViewsMessageChannel) {
    const std::string bridge = window_shell::make_bridge_script("KEY", webview2_bridge_transport);

    EXPECT_NE(bridge.find("var post = " + std::string(webview2_bridge_transport) + ";"),
              std::string::npos);
    EXPECT_NE(bridge.find("})(window.chrome.webview);"), std::string::npos);
    EXPECT_EQ(bridge.find("webkit"), std::string::npos);
    EXPECT_NE(bridge.find("var key = \"KEY\";"), std::string::npos);
}

} // namespace
} // namespace zelvo::win32
