#pragma once

#include <curl/curl.h>

namespace zelvo::http {

// The libcurl functions the client calls.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// libcurl, opened and set up the first time it is asked for, from whichever thread; null when it
// cannot be opened or is older than the client needs. The program does not link it: loading it with
// its TLS and directory-service libraries, which set themselves up as they load, would add some 20
// ms to every start, and only the update task ever makes a request.
const CurlLibrary* curl_library();

} // namespace zelvo::http
