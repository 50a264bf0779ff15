/*
 * Opens libcurl at run time, checks its version, looks up the functions the client calls and runs
 * its global set-up, all once per process behind a static. open_curl_library returns empty on any
 * failure, so curl_library yields null rather than a partly filled table.
 */
#include "platform/http/curl_library.hpp"

#include "library_sonames.hpp"
#include "platform/os/shared_library.hpp"

#include <optional>

namespace zelvo::http {
namespace {

// CURLOPT_PROTOCOLS_STR and CURLOPT_REDIR_PROTOCOLS_STR, which keep every request and redirect
// on the web protocols, came with libcurl 7.85.0.
constexpr unsigned int lowest_curl_version = 0x075500;

std::optional<CurlLibrary> open_curl_library() {
    const auto library = os::SharedLibrary::open(build_config::curl_soname);
    if (!library) {
        return std::nullopt;
    }
    decltype(&curl_version_info) version_info = nullptr;
    if (!library->find("curl_version_info", version_info)) {
        return std::nullopt;
    }
    const curl_version_info_data* version = version_info(CURLVERSION_NOW);
    // The version is checked before any other symbol is looked up, so an older library is refused
    // even when it exports every function.
    if (version == nullptr || version->version_num < lowest_curl_version) {
        return std::nullopt;
    }
    CurlLibrary curl{};
    decltype(&curl_global_init) global_init = nullptr;
    const bool complete = library->find("curl_global_init", global_init) &&
                          library->find("curl_easy_init", curl.easy_init) &&
                          library->find("curl_easy_cleanup", curl.easy_cleanup) &&
                          library->find("curl_easy_setopt", curl.easy_setopt) &&
                          library->find("curl_easy_perform", curl.easy_perform) &&
                          library->find("curl_easy_getinfo", curl.easy_getinfo) &&
                          library->find("curl_slist_append", curl.slist_append) &&
                          library->find("curl_slist_free_all", curl.slist_free_all);
    if (!complete) {
        return std::nullopt;
    }
    // A failed set-up is repeated by the first curl_easy_init, which then fails on its own.
    static_cast<void>(global_init(CURL_GLOBAL_DEFAULT));
    return curl;
}

} // namespace

const CurlLibrary* curl_library() {
    // The first caller, on whichever thread, opens the library; later calls reuse the stored
    // result, a failure included, which is never retried.
    static const std::optional<CurlLibrary> library = open_curl_library();
    return library ? &*library : nullptr;
}

} // namespace zelvo::http
