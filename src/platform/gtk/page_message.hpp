#pragma once

#include "config/json_value.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/page_call.hpp"

typedef struct _JSCValue JSCValue;

namespace zelvo::gtk {

// Answers one message posted to the bridge's message handler, taken as WebKit hands it over.
// Only the call's envelope is read at first: the call key, checked before anything else, then
// the command, the id and a bounded number of headers. The payload stays in the message until a
// handler of a call that has passed the gate asks for it, and is then converted within the
// bounds of script_value_to_json. Returns the reply for the page: the bridge's answer, or null
// for a call left unanswered (which the bridge ignores).
JsonValue answer_page_message(window_shell::AppManager& app, const window_shell::CallerInfo& caller,
                              JSCValue* message);

} // namespace zelvo::gtk
