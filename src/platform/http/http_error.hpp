#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo::http {

// What part of an HTTP exchange failed.
enum class HttpErrorKind { builder, request, redirect, body, decode, upgrade, status };

// One failure of the HTTP client: its kind, the address it concerns, and for the status kind the
// status code the server answered with.
struct HttpError {
    HttpErrorKind kind;
    std::optional<std::string> url;
    std::optional<std::uint16_t> status;
};

// "error sending request for url (https://...)", "HTTP status client error (404 Not Found) ...".
std::string describe_http_error(const HttpError& error);

} // namespace zelvo::http
