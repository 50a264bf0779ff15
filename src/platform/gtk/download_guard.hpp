#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace zelvo::gtk {

// Makes every download of the web context wait for the user: the system's save dialog asks where
// to save it, offering the suggested name in the user's download folder and asking before it
// replaces a file. Nothing is written before the user chooses a file, and then only that file;
// cancelling writes nothing. While one such dialog is open, every further download is cancelled.
// Guarding a context twice changes nothing. Main thread only.
void guard_downloads(WebKitWebContext* context);

} // namespace zelvo::gtk
