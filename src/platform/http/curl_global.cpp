/*
 * Runs curl_global_init once, via a static whose initialisation C++ makes thread-safe.
 */
#include "platform/http/curl_global.hpp"

#include <curl/curl.h>

namespace zelvo::http {

void initialise_curl_once() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    static_cast<void>(result);
}

} // namespace zelvo::http
