#include "platform/window_shell/bridge_script.hpp"

#include <fmt/format.h>

namespace zelvo::window_shell {
namespace {

// {0}: the call key, {1}: the message handler's name. Braces of the script are doubled.
constexpr std::string_view bridge_template = R"js((function () {{
  if (window.__ZELVO_INTERNALS__) {{ return; }}
  var handler = window.webkit.messageHandlers.{1};
  var post = handler.postMessage.bind(handler);
  var key = "{0}";
  var nextId = 1;
  function invoke(cmd, payload, options) {{
    var id = nextId++;
    var headers = {{}};
    if (options && options.headers) {{
      Object.keys(options.headers).forEach(function (name) {{
        headers[name] = String(options.headers[name]);
      }});
    }}
    var message = {{
      cmd: String(cmd),
      payload: payload === undefined ? {{}} : payload,
      id: id,
      key: key,
      headers: headers
    }};
    return new Promise(function (resolve, reject) {{
      post(message).then(function (answer) {{
        if (!answer || answer.id !== id) {{ return; }}
        if (Object.prototype.hasOwnProperty.call(answer, "error")) {{
          reject(answer.error);
        }} else {{
          resolve(answer.value);
        }}
      }}, reject);
    }});
  }}
  Object.defineProperty(window, "__ZELVO_INTERNALS__", {{
    value: Object.freeze({{ invoke: invoke }}),
    writable: false,
    configurable: false
  }});
}})();)js";

} // namespace

std::string make_bridge_script(std::string_view call_key) {
    return fmt::format(fmt::runtime(bridge_template), call_key, bridge_handler_name);
}

} // namespace zelvo::window_shell
