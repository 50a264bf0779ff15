#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace zelvo::gtk {

// Loads the start address again whenever the web view's content process ends, whatever the
// reason (a crash, a kill for memory, a redirect to a local file, which the engine answers by
// ending the process), so that the window never stays on a dead page. A few times a minute at
// most, so that a page that ends its process at once cannot keep the shell busy; past that the
// view keeps what the engine shows.
void reload_when_web_process_ends(WebKitWebView* view, std::string start_uri);

} // namespace zelvo::gtk
