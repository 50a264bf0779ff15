#include "platform/http/curl_library.hpp"

#include <dlfcn.h>
#include <optional>

namespace zelvo::http {
namespace {

// The library name of libcurl's binary interface, the one curl/curl.h describes.
constexpr const char* curl_library_name = "libcurl.so.4";

template <typename Function>
bool find_function(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> open_curl_library() {
    // Never closed: libcurl and its TLS libraries keep process-wide state until the process ends.
    void* library = ::dlopen(curl_library_name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CurlLibrary curl{};
    decltype(&curl_global_init) global_init = nullptr;
    const bool complete = find_function(library, "curl_global_init", global_init) &&
                          find_function(library, "curl_easy_init", curl.easy_init) &&
                          find_function(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          find_function(library, "curl_easy_setopt", curl.easy_setopt) &&
                          find_function(library, "curl_easy_perform", curl.easy_perform) &&
                          find_function(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          find_function(library, "curl_slist_append", curl.slist_append) &&
                          find_function(library, "curl_slist_free_all", curl.slist_free_all);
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
