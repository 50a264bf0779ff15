#pragma once

namespace zelvo::win32 {

// Tells the user that the Microsoft WebView2 runtime cannot be found, with a link to its download
// page that opens in the default browser, and blocks until the dialog is closed. The web-view
// backend calls it before start-up fails for want of the runtime.
void show_webview2_missing_dialog();

} // namespace zelvo::win32
