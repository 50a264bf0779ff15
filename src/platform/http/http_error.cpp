/*
 * Turns an HttpError into one line of text. describe_kind picks a fixed phrase for the error's
 * kind. For the status kind it instead builds a client- or server-error phrase, with the code and
 * its reason phrase in parentheses. describe_http_error then appends the URL in parentheses when
 * the error carries one.
 */
#include "platform/http/http_error.hpp"

#include "platform/http/status_text.hpp"

#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace zelvo::http {
namespace {

constexpr std::string_view builder_text = "builder error";
constexpr std::string_view request_text = "error sending request";
constexpr std::string_view redirect_text = "error following redirect";
constexpr std::string_view body_text = "request or response body error";
constexpr std::string_view decode_text = "error decoding response body";
constexpr std::string_view upgrade_text = "error upgrading connection";
constexpr std::string_view client_status_text = "HTTP status client error";
constexpr std::string_view server_status_text = "HTTP status server error";
constexpr std::string_view status_suffix_template = " ({})";
constexpr std::string_view url_suffix_template = " for url ({})";

std::string describe_status(std::optional<std::uint16_t> status) {
    // A status error without a code is described as code 0, which status_text formats like any
    // other code.
    const std::uint16_t code = status.value_or(0);
    // Only 400 to 499 counts as a client error, so 404 gives "HTTP status client error (404 Not
    // Found)", while 302, 503 or a missing code all take the server-error phrase.
    std::string text(code >= 400 && code <= 499 ? client_status_text : server_status_text);
    text += fmt::format(status_suffix_template, status_text(code));
    return text;
}

std::string describe_kind(const HttpError& error) {
    switch (error.kind) {
    case HttpErrorKind::builder:
        return std::string(builder_text);
    case HttpErrorKind::request:
        return std::string(request_text);
    case HttpErrorKind::redirect:
        return std::string(redirect_text);
    case HttpErrorKind::body:
        return std::string(body_text);
    case HttpErrorKind::decode:
        return std::string(decode_text);
    case HttpErrorKind::upgrade:
        return std::string(upgrade_text);
    case HttpErrorKind::status:
        return describe_status(error.status);
    }
    std::unreachable();
}

} // namespace

std::string describe_http_error(const HttpError& error) {
    std::string text = describe_kind(error);
    // The URL suffix follows whatever the kind produced, the status phrase included.
    if (error.url) {
        text += fmt::format(url_suffix_template, *error.url);
    }
    return text;
}

} // namespace zelvo::http
