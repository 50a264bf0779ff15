#include "library_sonames.hpp"
#include "platform/http/curl_library.hpp"
#include "platform/http/http_client.hpp"
#include "support/library_soname.hpp"
#include "support/mapped_libraries.hpp"
#include "support/release_server_process.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace zelvo::http {
namespace {

using test::library_is_mapped;

constexpr std::string_view curl_file_name = "libcurl.so";

// libcurl and the TLS libraries it brings are not loaded when the program starts, only when
// the first request is made (here to a port nothing listens on). The check runs in a freshly
// started copy of this test program, so no earlier test has made a request.
TEST(CurlLibraryTest, IsLoadedByTheFirstRequestNotAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool at_start = library_is_mapped(curl_file_name);
            ClientSettings settings;
            settings.no_proxy = true;
            const auto client = HttpClient::build(settings);
            const std::string address =
                "http://127.0.0.1:" + std::to_string(test::unused_port()) + "/";
            const bool answered = client && client
                                                ->get(
                                                    url::parse_url(address).value(), {}, 0,
                                                    [](const ResponseHead&) { return false; },
                                                    [](std::span<const std::uint8_t>) {})
                                                .has_value();
            std::fprintf(stderr, "at start %d, after the request %d, answered %d\n", at_start,
                         library_is_mapped(curl_file_name), answered);
            std::exit(EXIT_SUCCESS);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "at start 0, after the request 1, answered 0");
}

// The build opens libcurl by the soname of the file that pkg-config names, the library whose
// headers it compiles against, and that library is new enough.
TEST(CurlLibraryTest, OpensTheSonameOfTheLibraryTheBuildFound) {
    EXPECT_EQ(std::string(build_config::curl_soname), test::pkg_config_soname("libcurl", "curl"));
    EXPECT_NE(curl_library(), nullptr);
}

} // namespace
} // namespace zelvo::http
