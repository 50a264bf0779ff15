/*
 * Tests HttpClient: case-insensitive header lookup, settings rejected when a client is built, and
 * full GET exchanges with a local HTTPS ReleaseServer whose routes come from a JSON file. Each
 * exchange test calls start with its routes, then calls fetch. fetch builds a client, sends a GET
 * with a head callback that decides whether the body is read and a chunk callback that appends to
 * a string, and returns the outcome with what arrived. The server logs every request, so
 * requests() shows what was actually sent, or that nothing was. The tests fix which HttpError
 * description each failure gets and which URL it names, for bodies, limits, redirects, replies
 * that are not HTTP, timeouts and certificates.
 */
#include "platform/http/curl_library.hpp"
#include "platform/http/http_client.hpp"
#include "support/release_server_process.hpp"

#include <cstdarg>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace zelvo::http {
namespace {

using test::ReleaseServer;
using test::TemporaryFolder;

// Addresses in these tests are fixed and well formed, so value() is taken without a check.
url::Url parse(const std::string& text) {
    return url::parse_url(text).value();
}

// With no_proxy set, requests go straight to the local server. The extra authority file from the
// fixtures lets the server's test certificate validate.
ClientSettings default_settings() {
    ClientSettings settings;
    settings.user_agent = "zelvo-test/1";
    settings.no_proxy = true;
    settings.extra_authority_file = test::fixture_file("ca.pem").string();
    return settings;
}

// libcurl's curl_easy_setopt, except that it refuses `refused_option` as a libcurl that lacks the
// option would.
CURLoption refused_option = CURLOPT_LASTENTRY;

// Forwards to the real easy_setopt, reading the variadic argument with the type its option band
// implies. Options below CURLOPTTYPE_OBJECTPOINT take a long, those below CURLOPTTYPE_OFF_T a
// pointer, and the rest a curl_off_t. While refused_option holds CURLOPT_LASTENTRY, no option the
// client sets matches it, so nothing is refused.
CURLcode refusing_setopt(CURL* handle, CURLoption option, ...) {
    if (option == refused_option) {
        return CURLE_UNKNOWN_OPTION;
    }
    const auto set = curl_library()->easy_setopt;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = set(handle, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = set(handle, option, va_arg(arguments, void*));
    } else {
        result = set(handle, option, va_arg(arguments, curl_off_t));
    }
    va_end(arguments);
    return result;
}

// The first match wins regardless of letter case, so the lookup gives 12 rather than 13. An empty
// value still counts as found, and a missing name gives an empty optional.
TEST(FindHeaderTest, NamesCompareWithoutLetterCase) {
    const HeaderMap headers = {{"Content-Length", "12"}, {"content-length", "13"}, {"X", ""}};
    EXPECT_EQ(find_header(headers, "CONTENT-LENGTH"), "12");
    EXPECT_EQ(find_header(headers, "x"), "");
    EXPECT_FALSE(find_header(headers, "Accept"));
}

// Turning off host-name checks alone is a builder error. Once certificate checks are also off, the
// same settings build.
TEST(HttpClientBuildTest, HostNameCheckOffNeedsCertificateCheckOff) {
    auto settings = default_settings();
    settings.verify_hostnames = false;
    const auto refused = HttpClient::build(settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe_http_error(refused.error()), "builder error");

    settings.verify_certificates = false;
    EXPECT_TRUE(HttpClient::build(settings));
}

// A proxy with an ftp scheme is a builder error, while an http proxy address builds.
TEST(HttpClientBuildTest, ProxyMustBeAProxyAddress) {
    auto settings = default_settings();
    settings.no_proxy = false;
    settings.proxy = "ftp://127.0.0.1:21";
    const auto refused = HttpClient::build(settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe_http_error(refused.error()), "builder error");

    settings.proxy = "http://127.0.0.1:3128";
    EXPECT_TRUE(HttpClient::build(settings));
}

// One HTTPS release server per test, its routes written to a file of the test's own folder.
class HttpClientExchangeTest : public testing::Test {
protected:
    // The routes are written before the server starts with them and the request log. certificate
    // picks which certificate the server presents.
    void start(std::string_view routes, std::string_view certificate = "server") {
        test::write_file(routes_path(), routes);
        server_.emplace(test::https_server_arguments(routes_path(), log_path(), certificate));
    }

    struct Fetched {
        std::expected<ResponseHead, HttpError> head;
        std::string body;
        bool head_seen = false;
    };

    // read_body is what the head callback returns and so decides whether the body is read. The
    // default body_limit is the largest uint64_t.
    Fetched fetch(std::string_view target, ClientSettings settings = default_settings(),
                  const HeaderMap& headers = {}, bool read_body = true,
                  std::uint64_t body_limit = std::numeric_limits<std::uint64_t>::max()) {
        const auto client = HttpClient::build(std::move(settings));
        EXPECT_TRUE(client);
        // The builder error is only an initial value for the struct; get's result always replaces
        // it.
        Fetched fetched{std::unexpected(HttpError{HttpErrorKind::builder, {}, {}}), {}, false};
        fetched.head = client->get(
            parse(server_->https_url(target)), headers, body_limit,
            [&](const ResponseHead&) {
                fetched.head_seen = true;
                return read_body;
            },
            [&](std::span<const std::uint8_t> chunk) {
                fetched.body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            });
        return fetched;
    }

    std::vector<nlohmann::json> requests() const { return test::read_request_log(log_path()); }
    std::string url_of(std::string_view target) const { return server_->https_url(target); }

private:
    std::filesystem::path routes_path() const { return folder_.path() / "routes.json"; }
    std::filesystem::path log_path() const { return folder_.path() / "requests.log"; }

    TemporaryFolder folder_;
    std::optional<ReleaseServer> server_;
};

// The head carries the route's own header and a content-length of 10, and the ten bytes reach the
// body through the chunk callback.
TEST_F(HttpClientExchangeTest, BodyArrivesInChunksAfterTheHead) {
    start(R"([{"path": "/package", "body": "0123456789", "headers": {"X-Release": "7"}}])");
    const auto fetched = fetch("/package");
    ASSERT_TRUE(fetched.head);
    EXPECT_EQ(fetched.head->status, 200);
    EXPECT_EQ(find_header(fetched.head->headers, "x-release"), "7");
    EXPECT_EQ(find_header(fetched.head->headers, "content-length"), "10");
    EXPECT_EQ(fetched.body, "0123456789");
}

// The head callback returns false, so no chunk arrives. The 404 head is still a successful result,
// not an error.
TEST_F(HttpClientExchangeTest, DeclinedBodyIsNotRead) {
    start(R"([{"path": "/gone", "status": 404, "body": "not here"}])");
    const auto fetched = fetch("/gone", default_settings(), {}, false);
    ASSERT_TRUE(fetched.head);
    EXPECT_EQ(fetched.head->status, 404);
    EXPECT_EQ(fetched.body, "");
}

// A 204 without a body still passes its head through the callback before get returns.
TEST_F(HttpClientExchangeTest, EmptyBodyStillShowsTheHead) {
    start(R"([{"path": "/empty", "status": 204}])");
    const auto fetched = fetch("/empty");
    ASSERT_TRUE(fetched.head);
    EXPECT_TRUE(fetched.head_seen);
    EXPECT_EQ(fetched.head->status, 204);
}

// A request field replaces a default of the same name in any letter case. accept displaces Accept,
// so only the lower-case name reaches the server. Defaults not overridden, and a field with an
// empty value, are sent as given.
TEST_F(HttpClientExchangeTest, SendsUserAgentDefaultAndRequestFields) {
    start(R"([{"path": "/m", "status": 204}])");
    auto settings = default_settings();
    settings.default_headers = {{"Accept", "*/*"}, {"X-Default", "d"}};
    ASSERT_TRUE(fetch("/m", settings, {{"accept", "application/json"}, {"X-Empty", ""}}).head);
    const auto logged = requests();
    ASSERT_EQ(logged.size(), 1u);
    const auto& headers = logged[0]["headers"];
    EXPECT_EQ(headers["User-Agent"], "zelvo-test/1");
    EXPECT_EQ(headers["accept"], "application/json");
    EXPECT_FALSE(headers.contains("Accept"));
    EXPECT_EQ(headers["X-Default"], "d");
    EXPECT_EQ(headers["X-Empty"], "");
}

// A value containing CR LF names the URL in its builder error, and a name with a space also fails.
// The empty request log shows that neither reached the server.
TEST_F(HttpClientExchangeTest, MalformedFieldIsABuilderErrorAndNothingIsSent) {
    start(R"([{"path": "/m", "status": 204}])");
    const auto injected = fetch("/m", default_settings(), {{"X-Note", "a\r\nX-Injected: 1"}});
    ASSERT_FALSE(injected.head);
    EXPECT_EQ(describe_http_error(injected.head.error()),
              "builder error for url (" + url_of("/m") + ")");
    EXPECT_FALSE(fetch("/m", default_settings(), {{"Bad Name", "v"}}).head);
    EXPECT_TRUE(requests().empty());
}

// A setting that guards the request and that libcurl refuses is a client that cannot be built:
// nothing is sent with less protection than asked for.
TEST_F(HttpClientExchangeTest, RefusedGuardingSettingIsABuilderError) {
    start(R"([{"path": "/package", "body": "0123456789"}])");
    CurlLibrary refusing = *curl_library();
    refusing.easy_setopt = &refusing_setopt;
    const auto send = [&] {
        const auto client = HttpClient::build(default_settings(), &refusing);
        EXPECT_TRUE(client);
        return client->get(
            parse(url_of("/package")), {}, 100, [](const ResponseHead&) { return true; },
            [](std::span<const std::uint8_t>) {});
    };
    // build still succeeds, and the refusal surfaces when get applies the options. Refusing any
    // one of the protocol limits, the certificate and host checks, the authority files or the
    // proxy settings fails the request as a builder error naming the URL.
    for (const CURLoption option :
         {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR, CURLOPT_SSL_VERIFYPEER,
          CURLOPT_SSL_VERIFYHOST, CURLOPT_CAINFO, CURLOPT_CAPATH, CURLOPT_PROXY_CAINFO,
          CURLOPT_PROXY_CAPATH, CURLOPT_PROXY, CURLOPT_NOPROXY}) {
        refused_option = option;
        const auto refused = send();
        ASSERT_FALSE(refused) << "option " << option;
        EXPECT_EQ(describe_http_error(refused.error()),
                  "builder error for url (" + url_of("/package") + ")")
            << "option " << option;
    }
    EXPECT_TRUE(requests().empty());

    // Resetting the global shows that the same setup sends normally, and keeps later tests from
    // refusing anything.
    refused_option = CURLOPT_LASTENTRY;
    const auto sent = send();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
}

// A file: URL is refused before any transfer as a builder error naming that URL. This test starts
// no server.
TEST_F(HttpClientExchangeTest, OnlyHttpAddressesWithAHost) {
    const auto client = HttpClient::build(default_settings());
    const auto noop_head = [](const ResponseHead&) { return true; };
    const auto noop_chunk = [](std::span<const std::uint8_t>) {};
    const auto file = client->get(parse("file:///etc/hostname"), {}, 0, noop_head, noop_chunk);
    ASSERT_FALSE(file);
    EXPECT_EQ(describe_http_error(file.error()), "builder error for url (file:///etc/hostname)");
}

// The route breaks the body off after the head was delivered. Unlike the sending errors, the
// decode error names no URL.
TEST_F(HttpClientExchangeTest, BodyThatBreaksOffIsADecodeErrorWithoutUrl) {
    start(R"([{"path": "/cut", "body": "0123456789", "cut_off": 4}])");
    const auto fetched = fetch("/cut");
    ASSERT_FALSE(fetched.head);
    EXPECT_TRUE(fetched.head_seen);
    EXPECT_EQ(describe_http_error(fetched.head.error()), "error decoding response body");
}

// A body may be as long as its limit; one byte more, or a body without end, stops the transfer
// before the chunk that passes the limit and is a body that breaks off.
TEST_F(HttpClientExchangeTest, BodyPastItsLimitBreaksOff) {
    // /ten with limit 10 passes whole. Limit 9, and an endless body with limit 0 or 100000, each
    // fail as decode errors after the head. The chunk callback never sees more bytes than the
    // limit.
    start(R"([{"path": "/ten", "body": "0123456789"},
              {"path": "/endless", "body": "0123456789", "endless": true}])");
    const auto whole = fetch("/ten", default_settings(), {}, true, 10);
    ASSERT_TRUE(whole.head);
    EXPECT_EQ(whole.body, "0123456789");

    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"/ten", 9}, {"/endless", 0}, {"/endless", 100'000}};
    for (const auto& [target, limit] : cases) {
        const auto fetched = fetch(target, default_settings(), {}, true, limit);
        ASSERT_FALSE(fetched.head) << target << " " << limit;
        EXPECT_TRUE(fetched.head_seen) << target << " " << limit;
        EXPECT_EQ(describe_http_error(fetched.head.error()), "error decoding response body");
        EXPECT_LE(fetched.body.size(), limit) << target;
    }
}

// The body breaks off, but the head callback declined it, so the exchange succeeds with the 500
// head.
TEST_F(HttpClientExchangeTest, BrokenOffBodyThatWasDeclinedIsNoError) {
    start(R"([{"path": "/cut", "status": 500, "body": "0123456789", "cut_off": 0}])");
    const auto fetched = fetch("/cut", default_settings(), {}, false);
    ASSERT_TRUE(fetched.head);
    EXPECT_EQ(fetched.head->status, 500);
}

// The route drops the connection without answering, so no head is seen and the sending error names
// the URL.
TEST_F(HttpClientExchangeTest, NoAnswerIsASendingErrorWithUrl) {
    start(R"([{"path": "/drop", "drop": true}])");
    const auto fetched = fetch("/drop");
    ASSERT_FALSE(fetched.head);
    EXPECT_FALSE(fetched.head_seen);
    EXPECT_EQ(describe_http_error(fetched.head.error()),
              "error sending request for url (" + url_of("/drop") + ")");
}

// /redirect/N/final answers with N hops before /final. From /redirect/11/final, ten hops reach
// /redirect/1/final, whose Location would be the eleventh hop, so the error names that address.
TEST_F(HttpClientExchangeTest, TenRedirectsAreFollowedEleventhFails) {
    start(R"([{"path": "/final", "body": "end"}])");
    const auto ten = fetch("/redirect/10/final");
    ASSERT_TRUE(ten.head);
    EXPECT_EQ(ten.head->status, 200);
    EXPECT_EQ(ten.body, "end");

    const auto eleven = fetch("/redirect/11/final");
    ASSERT_FALSE(eleven.head);
    EXPECT_FALSE(eleven.head_seen);
    EXPECT_EQ(describe_http_error(eleven.head.error()),
              "error following redirect for url (" + url_of("/redirect/1/final") + ")");
}

// The 3xx answer's own body never reaches the chunk callback; only the final answer's body does.
TEST_F(HttpClientExchangeTest, BodyOfAFollowedRedirectIsNotPartOfTheAnswer) {
    start(R"([{"path": "/moved", "redirect": "/final", "body": "moved to /final"},
              {"path": "/final", "body": "end"}])");
    const auto fetched = fetch("/moved");
    ASSERT_TRUE(fetched.head);
    EXPECT_EQ(fetched.head->status, 200);
    EXPECT_EQ(fetched.body, "end");
}

// A request that starts on https never follows a redirect to plain http, where the answer would
// travel in clear; the failure names the address it was sent to.
TEST_F(HttpClientExchangeTest, RedirectFromHttpsToHttpCannotBeFollowed) {
    // A second, plain-http server holds the in-clear target. /hop reaches it through /to-http, and
    // both failures name in_clear.
    const TemporaryFolder plain_folder;
    const auto plain_routes = plain_folder.path() / "routes.json";
    test::write_file(plain_routes, R"([{"path": "/final", "body": "in clear"}])");
    const ReleaseServer plain({"--routes", plain_routes.string()});
    const std::string in_clear = "http://127.0.0.1:" + std::to_string(plain.port()) + "/final";
    start(nlohmann::json::array({{{"path", "/to-http"}, {"redirect", in_clear}},
                                 {{"path", "/hop"}, {"redirect", "/to-http"}}})
              .dump());
    for (const std::string target : {"/to-http", "/hop"}) {
        const auto fetched = fetch(target);
        ASSERT_FALSE(fetched.head) << target;
        EXPECT_FALSE(fetched.head_seen) << target;
        EXPECT_EQ(fetched.body, "") << target;
        EXPECT_EQ(describe_http_error(fetched.head.error()),
                  "error following redirect for url (" + in_clear + ")");
    }
}

// A reply that is not HTTP, also one reached through a redirect, is a request without a valid
// response: it carries the address that was asked last.
TEST_F(HttpClientExchangeTest, ReplyThatIsNotHttpIsASendingErrorWithUrl) {
    // The raw replies are bytes before any text, an ICY status line, a code that is not a number,
    // and an interim 100 with no real response after it. /moved leads to /garbage, so its error
    // names /garbage, the address asked last.
    start(R"([{"path": "/garbage", "raw": "\u0000\u0001garbage\r\n\r\n"},
              {"path": "/icy", "raw": "ICY 200 OK\r\nicy-name: zelvo\r\n\r\nmusic"},
              {"path": "/no-code", "raw": "HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n"},
              {"path": "/interim", "raw": "HTTP/1.1 100 Continue\r\n\r\nnot a response"},
              {"path": "/moved", "redirect": "/garbage"}])");
    const std::vector<std::pair<std::string, std::string>> cases = {{"/garbage", "/garbage"},
                                                                    {"/icy", "/icy"},
                                                                    {"/no-code", "/no-code"},
                                                                    {"/interim", "/interim"},
                                                                    {"/moved", "/garbage"}};
    for (const auto& [target, asked_last] : cases) {
        const auto fetched = fetch(target);
        ASSERT_FALSE(fetched.head) << target;
        EXPECT_FALSE(fetched.head_seen) << target;
        EXPECT_EQ(describe_http_error(fetched.head.error()),
                  "error sending request for url (" + url_of(asked_last) + ")");
    }
}

// The status is the one libcurl read from the status line, also where the line is not written as
// the protocol asks: libcurl reads a line after an "HTTP/" prefix in any letter case that it cannot
// parse as status 200. Each new head starts with its status line, whatever its letter case, and
// trailer fields after the body are no head.
TEST_F(HttpClientExchangeTest, StatusIsTheOneLibcurlRead) {
    const std::string fields = "X-Answer: final\r\nContent-Length: 2\r\n\r\n{}";
    const std::string chunked_body = "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n";
    const std::vector<std::pair<std::string, std::string>> replies = {
        {"/two-blanks", "HTTP/1.1  404 Not Found\r\n" + fields},
        {"/lower-case", "http/1.1 404 Not Found\r\n" + fields},
        {"/mixed-case", "Http/1.1 503 Service Unavailable\r\n" + fields},
        {"/letter-after-code", "HTTP/1.1 200x OK\r\n" + fields},
        {"/after-interim", "HTTP/1.1 100 Continue\r\n\r\nhttp/1.1 204 No Content\r\n" + fields},
        {"/trailer", "HTTP/1.1 200 OK\r\nX-Answer: final\r\n" + chunked_body +
                         "HTTP/2: 404\r\nX-Late: 1\r\n\r\n"}};
    // Each raw reply becomes its own route; only the redirect is added separately.
    nlohmann::json routes = nlohmann::json::array();
    for (const auto& [path, reply] : replies) {
        routes.push_back({{"path", path}, {"raw", reply}});
    }
    // The redirect's own head adds none of its fields to the final one, which is why the two-field
    // check also holds here.
    routes.push_back({{"path", "/to-lower-case"}, {"redirect", "/lower-case"}});
    start(routes.dump());
    // Two blanks before the code still give 404. Lower-case and mixed-case prefixes and a letter
    // after the code give 200. After the interim 100, only the head that follows counts. The
    // HTTP/2 line after the chunked body is a trailer, not a new head.
    const std::vector<std::pair<std::string, std::uint16_t>> cases = {
        {"/two-blanks", 404},    {"/lower-case", 200},
        {"/mixed-case", 200},    {"/letter-after-code", 200},
        {"/after-interim", 200}, {"/to-lower-case", 200},
        {"/trailer", 200}};
    for (const auto& [target, status] : cases) {
        const auto fetched = fetch(target);
        ASSERT_TRUE(fetched.head) << target << ": " << describe_http_error(fetched.head.error());
        EXPECT_EQ(fetched.head->status, status) << target;
        // The two fields of the final head alone: no trailer field, none of a redirect's head.
        ASSERT_EQ(fetched.head->headers.size(), 2u) << target;
        EXPECT_EQ(fetched.head->headers.front(),
                  (std::pair<std::string, std::string>{"X-Answer", "final"}))
            << target;
        EXPECT_EQ(fetched.body, "{}") << target;
    }
}

// A redirect to a scheme other than http(s) is not followed, whether libcurl knows the scheme or
// not; the failure names the address the redirect led to.
TEST_F(HttpClientExchangeTest, RedirectToAnotherSchemeCannotBeFollowed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/to-file", "file:///etc/hostname"},
        {"/to-ftp", "ftp://127.0.0.1/package"},
        {"/to-gopher", "gopher://127.0.0.1/package"},
        {"/to-data", "data:,package"},
        {"/to-urn", "urn:zelvo:package"},
        {"/hop", "data:,package"}};
    nlohmann::json routes = nlohmann::json::array();
    // /hop redirects to /to-data, so its failure names data:,package, the address the chain led
    // to.
    for (const auto& [target, location] : cases) {
        routes.push_back(
            {{"path", target}, {"redirect", target == "/hop" ? "/to-data" : location}});
    }
    start(routes.dump());
    for (const auto& [target, location] : cases) {
        const auto fetched = fetch(target);
        ASSERT_FALSE(fetched.head) << target;
        EXPECT_FALSE(fetched.head_seen) << target;
        EXPECT_EQ(describe_http_error(fetched.head.error()),
                  "error following redirect for url (" + location + ")");
    }
}

// The failure names the address whose answer held the Location.
TEST_F(HttpClientExchangeTest, RedirectToAnAddressThatDoesNotParseCannotBeFollowed) {
    // Port 99999 is out of range, and [::1 lacks its closing bracket. /hop passes through
    // /bad-port, so the error names /bad-port as the answer holding the Location.
    start(R"([{"path": "/bad-port", "redirect": "https://127.0.0.1:99999/package"},
              {"path": "/bad-host", "redirect": "https://[::1/package"},
              {"path": "/hop", "redirect": "/bad-port"}])");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/bad-port", "/bad-port"}, {"/bad-host", "/bad-host"}, {"/hop", "/bad-port"}};
    for (const auto& [target, redirecting] : cases) {
        const auto fetched = fetch(target);
        ASSERT_FALSE(fetched.head) << target;
        EXPECT_FALSE(fetched.head_seen) << target;
        EXPECT_EQ(describe_http_error(fetched.head.error()),
                  "error following redirect for url (" + url_of(redirecting) + ")");
    }
}

// Every 3xx answer with a Location is followed, 304 included; when the follow-up fails, the
// exchange fails, whatever the first status was.
TEST_F(HttpClientExchangeTest, FailedFollowUpIsAFailureWhateverTheRedirectStatus) {
    // Nothing listens on this port, so following any of these redirects fails to connect.
    const std::string unreachable =
        "https://127.0.0.1:" + std::to_string(test::unused_port()) + "/package";
    nlohmann::json routes = nlohmann::json::array();
    for (const int status : {300, 302, 304, 305, 306}) {
        routes.push_back({{"path", "/" + std::to_string(status)},
                          {"status", status},
                          {"redirect", unreachable}});
    }
    // A 304 whose Location leads to a reply that is not HTTP fails as sending to /garbage, the
    // address asked last.
    routes.push_back({{"path", "/304-to-garbage"}, {"status", 304}, {"redirect", "/garbage"}});
    routes.push_back({{"path", "/garbage"}, {"raw", "garbage"}});
    start(routes.dump());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/300", unreachable}, {"/302", unreachable}, {"/304", unreachable},
        {"/305", unreachable}, {"/306", unreachable}, {"/304-to-garbage", url_of("/garbage")}};
    for (const auto& [target, asked_last] : cases) {
        // The body is declined, so the failure can only come from the follow-up request, not from
        // reading the redirect's body.
        const auto fetched = fetch(target, default_settings(), {}, false);
        ASSERT_FALSE(fetched.head) << target << " answered " << fetched.head->status;
        EXPECT_FALSE(fetched.head_seen) << target;
        EXPECT_EQ(describe_http_error(fetched.head.error()),
                  "error sending request for url (" + asked_last + ")");
    }
}

TEST_F(HttpClientExchangeTest, TimeoutEndsARequestWithoutAnswer) {
    // The route delays its answer, and with a 300 ms timeout the request fails with kind request.
    start(R"([{"path": "/slow", "status": 204, "delay": 5}])");
    auto settings = default_settings();
    settings.timeout = std::chrono::milliseconds(300);
    const auto fetched = fetch("/slow", settings);
    ASSERT_FALSE(fetched.head);
    EXPECT_EQ(fetched.head.error().kind, HttpErrorKind::request);
}

TEST_F(HttpClientExchangeTest, CertificateForAnotherHostIsRefusedUnlessChecksAreOff) {
    // The server presents a certificate for another host, which fails as a sending error naming
    // the URL. Turning certificate checks off is enough to accept it, even with host-name checks
    // still on.
    start(R"([{"path": "/m", "status": 204}])", "otherhost");
    const auto refused = fetch("/m");
    ASSERT_FALSE(refused.head);
    EXPECT_EQ(describe_http_error(refused.head.error()),
              "error sending request for url (" + url_of("/m") + ")");

    auto settings = default_settings();
    settings.verify_certificates = false;
    const auto accepted = fetch("/m", settings);
    ASSERT_TRUE(accepted.head);
    EXPECT_EQ(accepted.head->status, 204);
}

} // namespace
} // namespace zelvo::http
