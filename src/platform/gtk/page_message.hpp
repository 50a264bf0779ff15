#pragma once

#include "config/json_value.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/page_call.hpp"

typedef struct _JSCValue JSCValue;

namespace zelvo::gtk {

// Answers one message posted to the bridge's message handler, taken as WebKit hands it over.
// The call key is read and checked before anything else of the message; a message that nests
// deeper than page_message_nesting_limit is dropped as one with a wrong key is, before it is
// converted. Returns the reply for the page: the bridge's answer, or null for a dropped call
// (which the bridge ignores).
JsonValue answer_page_message(window_shell::AppManager& app, const window_shell::CallerInfo& caller,
                              JSCValue* message);

} // namespace zelvo::gtk
