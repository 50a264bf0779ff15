#include "platform/http/client_code.hpp"

#include "platform/os/resident_code.hpp"

#include <array>
#include <string_view>

namespace zelvo::http {
namespace {

// The libraries that only the HTTP client brings into the process.
constexpr std::array<std::string_view, 13> client_libraries = {
    "libcurl.so",    "libssl.so",  "libcrypto.so",  "libgnutls.so", "libnettle.so",
    "libhogweed.so", "libgmp.so",  "libp11-kit.so", "libssh2.so",   "libldap-",
    "liblber-",      "librtmp.so", "libsasl2.so"};

} // namespace

void release_client_code() {
    os::release_library_code(client_libraries);
}

} // namespace zelvo::http
