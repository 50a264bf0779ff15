#pragma once

#include "platform/http/trust_bundle_error.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

// libcurl's easy handle, declared as curl/curl.h declares it.
typedef void CURL;

namespace zelvo::http {

struct CurlLibrary;

// Where the TLS layer finds the certificate authorities a request trusts: a file of PEM
// certificates, which it reads whole for each request, and a hashed folder, from which it reads
// only the authorities that a server's chain names. An absent part is not used.
struct TrustBundle {
    std::optional<std::string> authority_file;
    std::optional<std::string> authority_folder;

    bool operator==(const TrustBundle&) const = default;
};

// The TLS layer's own locations of the system store, each when it has one.
struct SystemAuthorities {
    std::optional<std::string> folder;
    std::optional<std::string> file;
};

SystemAuthorities system_authorities();

// The system store, plus the extra authority file when one is named. The system store is taken
// from its folder when there is one: it holds the same certificates as the bundle file, and
// parsing the whole file for every request costs time and leaves its memory behind.
std::expected<TrustBundle, TrustBundleError> choose_trust_bundle(std::string_view extra_file,
                                                                 const SystemAuthorities& system);

// Makes the request and its proxy connection trust exactly the bundle's authorities; false when
// libcurl refuses one of the settings.
bool apply_trust_bundle(const CurlLibrary& library, CURL* handle, const TrustBundle& bundle);

} // namespace zelvo::http
