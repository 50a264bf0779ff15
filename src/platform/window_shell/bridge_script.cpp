/*
 * Builds the page-side bridge script by filling the call key and the backend's transport
 * expression into one fixed template. The script defines window.__ZELVO_INTERNALS__ at most once
 * per page, as a frozen object that can be neither rewritten nor redefined. Each invoke takes the
 * next id from a per-page counter. An answer whose id differs from the call's own id is ignored,
 * so that promise stays pending.
 */
#include "platform/window_shell/bridge_script.hpp"

#include <fmt/format.h>

namespace zelvo::window_shell {
namespace {

// {0}: the call key, {1}: the backend's transport. Braces of the script are doubled.
constexpr std::string_view bridge_template = R"js((function () {{
  if (window.__ZELVO_INTERNALS__) {{ return; }}
  var post = {1};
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

// Placeholders are positional ({0} is the key, {1} the transport), and each doubled brace of the
// template comes out single. The key lands inside a JavaScript string literal, while the transport
// is pasted in as a raw expression.
std::string make_bridge_script(std::string_view call_key, std::string_view transport) {
    return fmt::format(bridge_template, call_key, transport);
}

} // namespace zelvo::window_shell
