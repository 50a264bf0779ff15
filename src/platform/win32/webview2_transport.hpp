#pragma once

#include <string_view>

namespace zelvo::win32 {

// The bridge's transport on WebView2: window.chrome.webview's postMessage, which answers nothing
// itself. Each call waits for the shell's answer message with the same id; a call the shell
// answers with nothing stays pending.
inline constexpr std::string_view webview2_bridge_transport = R"js((function (webview) {
  var waiting = {};
  webview.addEventListener("message", function (event) {
    var answer = event.data;
    if (!answer || !Object.prototype.hasOwnProperty.call(waiting, answer.id)) { return; }
    var settle = waiting[answer.id];
    delete waiting[answer.id];
    settle(answer);
  });
  return function (message) {
    return new Promise(function (resolve) {
      waiting[message.id] = resolve;
      webview.postMessage(message);
    });
  };
})(window.chrome.webview))js";

} // namespace zelvo::win32
