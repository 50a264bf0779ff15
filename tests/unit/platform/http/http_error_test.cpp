#include "platform/http/http_error.hpp"

#include <gtest/gtest.h>

namespace zelvo::http {
namespace {

struct ErrorCase {
    HttpError error;
    std::string_view text;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.text; }
};

class HttpErrorTextTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(HttpErrorTextTest, KindTextThenUrl) {
    EXPECT_EQ(describe_http_error(GetParam().error), GetParam().text);
}

const std::string manifest = "https://127.0.0.1:8443/latest-windows.json";

INSTANTIATE_TEST_SUITE_P(
    Kinds, HttpErrorTextTest,
    testing::Values(
        ErrorCase{{HttpErrorKind::builder, {}, {}}, "builder error"},
        ErrorCase{{HttpErrorKind::request, manifest, {}},
                  "error sending request for url (https://127.0.0.1:8443/latest-windows.json)"},
        ErrorCase{{HttpErrorKind::redirect, manifest, {}},
                  "error following redirect for url "
                  "(https://127.0.0.1:8443/latest-windows.json)"},
        ErrorCase{{HttpErrorKind::body, {}, {}}, "request or response body error"},
        ErrorCase{{HttpErrorKind::decode, {}, {}}, "error decoding response body"},
        ErrorCase{{HttpErrorKind::decode, manifest, {}},
                  "error decoding response body for url "
                  "(https://127.0.0.1:8443/latest-windows.json)"},
        ErrorCase{{HttpErrorKind::upgrade, {}, {}}, "error upgrading connection"},
        ErrorCase{{HttpErrorKind::status, manifest, 404},
                  "HTTP status client error (404 Not Found) for url "
                  "(https://127.0.0.1:8443/latest-windows.json)"},
        ErrorCase{{HttpErrorKind::status, {}, 503},
                  "HTTP status server error (503 Service Unavailable)"},
        ErrorCase{{HttpErrorKind::status, {}, 599},
                  "HTTP status server error (599 <unknown status code>)"}));

} // namespace
} // namespace zelvo::http
