#pragma once

namespace zelvo::http {

// Runs libcurl's process-wide set-up the first time it is called, from whichever thread.
void initialise_curl_once();

} // namespace zelvo::http
