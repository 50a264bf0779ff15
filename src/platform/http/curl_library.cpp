#include "platform/http/curl_library.hpp"

#include "platform/os/shared_library.hpp"

#include <optional>

namespace zelvo::http {
namespace {

// The library name of libcurl's binary interface, the one curl/curl.h describes.
constexpr const char* curl_library_name = "libcurl.so.4";

std::optional<CurlLibrary> open_curl_library() {
    const auto library = os::SharedLibrary::open(curl_library_name);
    if (!library) {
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
    static const std::optional<CurlLibrary> library = open_curl_library();
    return library ? &*library : nullptr;
}

} // namespace zelvo::http
