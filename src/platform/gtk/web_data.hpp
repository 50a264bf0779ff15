#pragma once

#include "config/window_definition.hpp"

#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace zelvo::gtk {

// The web context of a window's web view: its cookies, storage and cache live in folders named
// by the application identifier under the user's XDG data and cache folders, or in the window's
// own data folder; a private session keeps nothing. Windows without settings of their own share
// one context. The caller owns the returned reference.
WebKitWebContext* web_context_for(const WindowDefinition& window, std::string_view app_id);

} // namespace zelvo::gtk
