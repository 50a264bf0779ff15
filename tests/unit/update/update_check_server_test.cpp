/*
 * Runs poll_update_check against a local HTTPS release server started for each test from a routes
 * file, and checks the outcome together with the server's request log. The result is a failure, no
 * update, or a release record; endpoints are tried in order, and the tests pin down which answers
 * end the check, which let the next endpoint answer, and which failure is reported. Other tests
 * cover headers, placeholders in endpoint URLs, redirects, timeouts, TLS settings and proxies, the
 * proxies through a second server run as a CONNECT proxy.
 */
#include "support/release_server_process.hpp"
#include "update/check/poll_update_check.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

using test::ReleaseServer;
using test::TemporaryFolder;

// Both spellings of each proxy variable are cleared around each test, so neither the host's
// settings nor a test's setenv reach another test.
constexpr const char* proxy_variables[] = {"all_proxy",   "ALL_PROXY",   "http_proxy", "HTTP_PROXY",
                                           "https_proxy", "HTTPS_PROXY", "no_proxy",   "NO_PROXY"};

// Each route gives a path and how the server answers it: a status, a body or JSON, a raw reply, a
// dropped connection, a delay, a redirect, or a body cut off. Some tests append routes and rewrite
// this file while the server started in SetUp is running, and rely on it serving the new routes.
constexpr std::string_view routes = R"([
  {"path": "/empty", "status": 204},
  {"path": "/missing", "status": 404, "body": "no such release"},
  {"path": "/broken", "status": 500},
  {"path": "/drop", "drop": true},
  {"path": "/not-json", "body": "<html>maintenance</html>"},
  {"path": "/nul-after", "body": "{\"version\": \"1.3.0\", \"url\": \"https://downloads.example/a.zip\", \"signature\": \"c2ln\"}\u0000 and this is not JSON {{{"},
  {"path": "/nul-inside", "body": "{\"version\": \"1.3.0\", \"url\": \"https://downloads.example/a.zip\", \"signature\": \"c2ln\u0000\"}"},
  {"path": "/two-blanks", "raw": "HTTP/1.1  200 OK\r\n\r\n{\"version\": \"1.3.0\", \"url\": \"https://downloads.example/a.zip\", \"signature\": \"c2ln\"}"},
  {"path": "/cut", "body": "{\"version\": \"1.3.0\", \"platforms\": {}}", "cut_off": 10},
  {"path": "/wrong-shape", "json": {"release": "1.3.0"}},
  {"path": "/slow", "status": 204, "delay": 5},
  {"path": "/to-ftp", "redirect": "ftp://127.0.0.1/latest.json"},
  {"path": "/to-file", "redirect": "file:///etc/hostname"},
  {"path": "/to-gopher", "redirect": "gopher://127.0.0.1/latest.json"},
  {"path": "/to-data", "redirect": "data:,{}"},
  {"path": "/garbage", "raw": "garbage"},
  {"path": "/not-modified-to-garbage", "status": 304, "redirect": "/garbage"},
  {"path": "/good", "json": {"version": "v1.3.0", "notes": "Faster listings",
    "pub_date": "2024-05-01T12:30:00Z", "platforms": {
      "linux-x86_64": {"url": "https://downloads.example/zelvo-1.3.0.zip", "signature": "c2lnLWxpbnV4"},
      "windows-x86_64": {"url": "https://downloads.example/zelvo-1.3.0-setup.exe", "signature": "c2lnLXdpbg=="}}}},
  {"path": "/same", "json": {"version": "1.2.1", "platforms": {
      "linux-x86_64": {"url": "https://downloads.example/zelvo-1.2.1.zip", "signature": "c2ln"}}}},
  {"path": "/same-neither", "json": {"version": "1.2.1", "platforms": {
      "darwin-aarch64": {"url": "https://downloads.example/zelvo.app.tar.gz", "signature": "c2ln"}}}},
  {"path": "/windows-only", "json": {"version": "1.3.0", "platforms": {
      "windows-x86_64": {"url": "https://downloads.example/setup.exe", "signature": "c2lnLXdpbg=="}}}},
  {"path": "/latest-linux-x86_64-nsis.json", "json": {"version": "1.3.0",
      "url": "https://downloads.example/any.zip", "signature": "dG9w"}},
  {"path": "/v/1.2.1%2Bb7.json", "status": 204},
  {"path": "/latest-windows.json", "status": 204},
  {"path": "/query?target=linux&v=1.2.1", "status": 204}
])";

class UpdateCheckServerTest : public testing::Test {
protected:
    // The routes are written before the server starts, since its arguments name the routes file.
    void SetUp() override {
        clear_proxy_environment();
        test::write_file(routes_path(), routes);
        server_.emplace(test::https_server_arguments(routes_path(), log_path()));
    }
    // Clears again afterwards, since ProxyTest sets variables that later tests in the same process
    // would otherwise inherit.
    void TearDown() override { clear_proxy_environment(); }

    static void clear_proxy_environment() {
        for (const char* name : proxy_variables) {
            unsetenv(name);
        }
    }

    std::string url_of(std::string_view target) const { return server_->https_url(target); }
    // A URL on a port picked by test::unused_port, used for endpoints that cannot be reached.
    static std::string unreachable_url(std::string_view target) {
        return "https://127.0.0.1:" + std::to_string(test::unused_port()) + std::string(target);
    }

    // A checker as get_updater makes it for this machine, asking the given server targets.
    UpdateChecker checker_for(std::initializer_list<std::string_view> targets) const {
        UpdateChecker checker;
        for (const auto target : targets) {
            checker.endpoints.push_back(url::parse_url(url_of(target)).value());
        }
        // Running version 1.2.1 with no pre-release or build label; the filled {{current_version}}
        // and the User-Agent both come from it.
        checker.current_version = SemanticVersion{1, 2, 1, "", ""};
        checker.arch = "x86_64";
        checker.os_name = "linux";
        checker.updater_settings.endpoints = checker.endpoints;
        checker.updater_settings.pubkey = "cHVia2V5";
        checker.app_name = "Zelvo";
        checker.extract_path = "/opt/zelvo";
        checker.launch_arguments = {"/opt/zelvo/zelvo"};
        return checker;
    }

    // The log grows across calls within one test, so this list holds every request since SetUp.
    std::vector<std::string> requested_targets() const {
        std::vector<std::string> targets;
        for (const auto& entry : test::read_request_log(log_path())) {
            targets.push_back(entry["target"]);
        }
        return targets;
    }

    // Turns a result into the text the tests compare; any success, with or without an offer, reads
    // "no failure".
    static std::string failure_text(const UpdateCheckResult& result) {
        return result ? std::string("no failure") : describe_update_error(result.error());
    }

    std::filesystem::path log_path() const { return folder_.path() / "requests.log"; }
    std::filesystem::path routes_path() const { return folder_.path() / "routes.json"; }

    TemporaryFolder folder_;
    std::optional<ReleaseServer> server_;
};

// A 204 means no update and stops the check at once: /good is never asked.
TEST_F(UpdateCheckServerTest, NoContentFromTheFirstEndpointEndsTheCheck) {
    const auto result = poll_update_check(checker_for({"/empty", "/good"}));
    ASSERT_TRUE(result) << failure_text(result);
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(requested_targets(), std::vector<std::string>{"/empty"});
}

// Tried behind a dropped connection and behind an unreachable endpoint; the later 204 still gives
// no update and no error.
TEST_F(UpdateCheckServerTest, NoContentAfterAFailedEndpointDiscardsTheFailure) {
    auto unreachable = checker_for({"/empty"});
    unreachable.endpoints.insert(unreachable.endpoints.begin(),
                                 url::parse_url(unreachable_url("/latest.json")).value());
    for (const auto& checker : {checker_for({"/drop", "/empty"}), unreachable}) {
        const auto result = poll_update_check(checker);
        ASSERT_TRUE(result) << failure_text(result);
        EXPECT_FALSE(result->has_value());
    }
}

// When every endpoint answers 404 or 500, this generic text is reported, and only after all of
// them were asked.
TEST_F(UpdateCheckServerTest, OnlyErrorStatusesGiveNoValidRelease) {
    const auto result = poll_update_check(checker_for({"/missing", "/broken"}));
    EXPECT_EQ(failure_text(result), "Could not fetch a valid release JSON from the remote");
    EXPECT_EQ(requested_targets(), (std::vector<std::string>{"/missing", "/broken"}));
}

// The error names the URL with {{target}} filled, here linux, not the template.
TEST_F(UpdateCheckServerTest, UnreachableEndpointNamesTheFilledUrl) {
    auto checker = checker_for({});
    checker.endpoints.push_back(url::parse_url(unreachable_url("/latest-{{target}}.json")).value());
    // origin() gives scheme, host and port, so filled is the URL the client actually asked for.
    const std::string filled = std::string(checker.endpoints[0].origin()) + "/latest-linux.json";
    EXPECT_EQ(failure_text(poll_update_check(checker)),
              "error sending request for url (" + filled + ")");
}

// Error statuses never replace a remembered failure, while a later failure of another kind does:
// drop then wrong-shape reports the missing field.
TEST_F(UpdateCheckServerTest, RememberedErrorOutlivesLaterErrorStatuses) {
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/drop", "/missing"}))),
              "error sending request for url (" + url_of("/drop") + ")");
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/wrong-shape", "/missing"}))),
              "missing field `version`");
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/drop", "/wrong-shape"}))),
              "missing field `version`");
}

// A body is one JSON document and nothing else; a NUL byte anywhere in it, also after a whole
// manifest, makes it a body that is not JSON.
TEST_F(UpdateCheckServerTest, BodyThatIsNotJsonEndsTheCheckAtOnce) {
    // asked accumulates because the log keeps the requests of earlier iterations; each run adds
    // only its own first target, so /good is never asked.
    std::vector<std::string> asked;
    for (const std::string target : {"/not-json", "/nul-after", "/nul-inside"}) {
        const auto result = poll_update_check(checker_for({target, "/good"}));
        EXPECT_EQ(failure_text(result),
                  "error decoding response body for url (" + url_of(target) + ")");
        asked.push_back(target);
        EXPECT_EQ(requested_targets(), asked);
    }
}

// A body cut short is a decoding error and also stops the check before /good.
TEST_F(UpdateCheckServerTest, BodyThatBreaksOffEndsTheCheckAtOnce) {
    const auto result = poll_update_check(checker_for({"/cut", "/good"}));
    EXPECT_EQ(failure_text(result),
              "error decoding response body for url (" + url_of("/cut") + ")");
    EXPECT_EQ(requested_targets(), std::vector<std::string>{"/cut"});
}

// A manifest may hold 1 MiB; one byte more, or a body without end, ends the check at once as a
// body that breaks off, and the next endpoint is not asked.
TEST_F(UpdateCheckServerTest, ManifestPastOneMebibyteEndsTheCheck) {
    // The limit is 1 << 20 = 1048576 bytes; both files hold the manifest padded with spaces to
    // exactly size bytes, so the JSON stays valid and only the length differs.
    constexpr std::size_t limit = std::size_t{1} << 20;
    const std::string manifest = R"({"version": "1.3.0", "url": "https://downloads.example/a.zip",)"
                                 R"( "signature": "c2ln"})";
    auto routes_json = nlohmann::json::parse(routes);
    for (const std::size_t size : {limit, limit + 1}) {
        const auto file = folder_.path() / ("manifest-" + std::to_string(size));
        test::write_file(file, manifest + std::string(size - manifest.size(), ' '));
        routes_json.push_back(
            {{"path", "/sized/" + std::to_string(size)}, {"body_file", file.string()}});
    }
    // This route never ends its body, so the size limit is what ends the read.
    routes_json.push_back({{"path", "/endless"}, {"body", "1.3.0+aaaa"}, {"endless", true}});
    test::write_file(routes_path(), routes_json.dump());

    // Exactly 1048576 bytes is still read and gives the offer.
    const auto at_limit = poll_update_check(checker_for({"/sized/1048576"}));
    ASSERT_TRUE(at_limit) << failure_text(at_limit);
    ASSERT_TRUE(at_limit->has_value());
    EXPECT_EQ((*at_limit)->version, "1.3.0");
    for (const std::string target : {"/sized/1048577", "/endless"}) {
        EXPECT_EQ(failure_text(poll_update_check(checker_for({target, "/good"}))),
                  "error decoding response body for url (" + url_of(target) + ")");
    }
    // /good never appears: neither failing body lets the next endpoint be asked.
    EXPECT_EQ(requested_targets(),
              (std::vector<std::string>{"/sized/1048576", "/sized/1048577", "/endless"}));
}

// A JSON body of the wrong shape is remembered as a failure but does not stop the loop, unlike a
// body that is not JSON.
TEST_F(UpdateCheckServerTest, WrongShapeLetsTheNextEndpointAnswer) {
    const auto result = poll_update_check(checker_for({"/wrong-shape", "/good"}));
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->version, "1.3.0");
}

// Every checker field is set to a value that can be recognised in the record, showing the record
// carries each one over.
TEST_F(UpdateCheckServerTest, OfferCarriesEveryField) {
    auto checker = checker_for({"/good"});
    checker.request_headers = {{"X-Channel", "stable"}};
    checker.installer_arguments = {"/NCRC"};
    // With no_proxy also set, the request goes straight to the server, so this proxy is only
    // carried into the record.
    checker.proxy = url::parse_url("http://127.0.0.1:9").value();
    checker.no_proxy = true;
    checker.before_exit_hook = [] {};
    checker.client_customizer = [](http::ClientSettings settings) { return settings; };
    // Any shared pointer will do; the record must hold this same pointer, compared below.
    checker.shell_link = std::make_shared<int>(7);
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    const ReleaseRecord& record = **result;
    EXPECT_EQ(record.request_headers, checker.request_headers);
    EXPECT_EQ(record.updater_settings, checker.updater_settings);
    EXPECT_EQ(record.current_version, "1.2.1");
    // The manifest says v1.3.0; the record's version drops the v while raw_json keeps the text as
    // served.
    EXPECT_EQ(record.version, "1.3.0");
    // With no fixed target, the target is the checker's os_name.
    EXPECT_EQ(record.target, "linux");
    EXPECT_EQ(record.download_url.href(), "https://downloads.example/zelvo-1.3.0.zip");
    EXPECT_EQ(record.signature, "c2lnLWxpbnV4");
    EXPECT_EQ(record.extract_path, "/opt/zelvo");
    EXPECT_EQ(record.app_name, "Zelvo");
    EXPECT_EQ(record.installer_arguments, std::vector<std::string>{"/NCRC"});
    EXPECT_EQ(record.launch_arguments, std::vector<std::string>{"/opt/zelvo/zelvo"});
    EXPECT_EQ(record.notes, "Faster listings");
    ASSERT_TRUE(record.proxy);
    // The href ends with '/' after the port, as the parsed URL writes it.
    EXPECT_EQ(record.proxy->href(), "http://127.0.0.1:9/");
    // No timeout was set on the checker, so none is carried.
    EXPECT_FALSE(record.timeout);
    EXPECT_EQ(record.date, "2024-05-01T12:30:00Z");
    EXPECT_EQ(record.raw_json["version"], "v1.3.0");
    EXPECT_EQ(record.raw_json["platforms"].size(), 2u);
    EXPECT_EQ(record.shell_link, checker.shell_link);
    EXPECT_TRUE(record.before_exit_hook);
    EXPECT_TRUE(record.client_customizer);
    EXPECT_TRUE(record.no_proxy);

    const auto logged = test::read_request_log(log_path());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["headers"]["Accept"], "application/json");
    EXPECT_EQ(logged[0]["headers"]["X-Channel"], "stable");
    // Default headers: Accept for JSON, and a User-Agent built from the running version 1.2.1.
    EXPECT_EQ(logged[0]["headers"]["User-Agent"], "zelvo-desktop-updater/1.2.1");
}

// A configured accept header in lower case takes the place of the default Accept, so only one of
// the two names is sent.
TEST_F(UpdateCheckServerTest, ConfiguredAcceptIsSentUnchanged) {
    auto checker = checker_for({"/empty"});
    checker.request_headers = {{"accept", "application/vnd.zelvo+json"}};
    ASSERT_TRUE(poll_update_check(checker));
    const auto logged = test::read_request_log(log_path());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["headers"]["accept"], "application/vnd.zelvo+json");
    EXPECT_FALSE(logged[0]["headers"].contains("Accept"));
}

// Offered 1.2.1 equals the running 1.2.1, and by default an equal version is no update.
TEST_F(UpdateCheckServerTest, RunningVersionOfferedIsNoUpdate) {
    const auto result = poll_update_check(checker_for({"/same"}));
    ASSERT_TRUE(result) << failure_text(result);
    EXPECT_FALSE(result->has_value());
}

// A true from the comparer means an update, so returning running == offered makes the same version
// an offer.
TEST_F(UpdateCheckServerTest, VersionComparerReplacesTheVersionTest) {
    auto checker = checker_for({"/same"});
    checker.version_comparer = [](const SemanticVersion& running, const UpdateManifest& offered) {
        return running == offered.version;
    };
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->version, "1.2.1");
}

// Platform keys come from os_name: windows finds windows-x86_64, while linux tries
// linux-x86_64-nsis and linux-x86_64, neither of which is served.
TEST_F(UpdateCheckServerTest, PlatformKeysFollowTheCheckersOperatingSystem) {
    auto windows = checker_for({"/windows-only"});
    windows.os_name = "windows";
    const auto offered = poll_update_check(windows);
    ASSERT_TRUE(offered) << failure_text(offered);
    ASSERT_TRUE(offered->has_value());
    EXPECT_EQ((*offered)->target, "windows");
    EXPECT_EQ((*offered)->download_url.href(), "https://downloads.example/setup.exe");

    // The kind part is nsis on linux too, since the package kind detected here is the build's, as
    // package_kind_test shows.
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/windows-only"}))),
              "None of the fallback platforms `[\"linux-x86_64-nsis\", \"linux-x86_64\"]` were "
              "found in the response `platforms` object");
}

// The missing key fails the check even though 1.2.1 offered against a running 1.2.1 would be no
// update.
TEST_F(UpdateCheckServerTest, MissingPlatformFailsEvenWithoutANewerVersion) {
    auto windows = checker_for({"/same-neither"});
    windows.os_name = "windows";
    EXPECT_EQ(failure_text(poll_update_check(windows)),
              "None of the fallback platforms `[\"windows-x86_64-nsis\", \"windows-x86_64\"]` "
              "were found in the response `platforms` object");
}

// A fixed target is used as the platform key and also becomes the record's target; a fixed target
// that is absent is named in the error.
TEST_F(UpdateCheckServerTest, FixedTargetNamesTheKeyAndTheTarget) {
    auto checker = checker_for({"/good"});
    checker.fixed_target = "windows-x86_64";
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->target, "windows-x86_64");
    EXPECT_EQ((*result)->signature, "c2lnLXdpbg==");

    checker.fixed_target = "windows-aarch64";
    EXPECT_EQ(failure_text(poll_update_check(checker)),
              "the platform `windows-aarch64` was not found in the response `platforms` object");
}

// In a path, target, arch and bundle_type fill to linux, x86_64 and nsis, matching the served
// route; in a query, current_version fills to 1.2.1 and the 204 gives no update.
TEST_F(UpdateCheckServerTest, PlaceholdersAreFilledInPathAndQuery) {
    const auto path =
        poll_update_check(checker_for({"/latest-{{target}}-{{arch}}-{{bundle_type}}.json"}));
    ASSERT_TRUE(path) << failure_text(path);
    ASSERT_TRUE(path->has_value());
    EXPECT_EQ((*path)->download_url.href(), "https://downloads.example/any.zip");

    const auto query =
        poll_update_check(checker_for({"/query?target={{target}}&v={{current_version}}"}));
    ASSERT_TRUE(query) << failure_text(query);
    EXPECT_FALSE(query->has_value());
    EXPECT_EQ(requested_targets(), (std::vector<std::string>{"/latest-linux-x86_64-nsis.json",
                                                             "/query?target=linux&v=1.2.1"}));
}

TEST_F(UpdateCheckServerTest, WindowsCheckerAsksForTheWindowsManifest) {
    auto checker = checker_for({"/latest-{{target}}.json"});
    checker.os_name = "windows";
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    EXPECT_EQ(requested_targets(), std::vector<std::string>{"/latest-windows.json"});
}

// The label makes the version 1.2.1+b7, and '+' is sent as %2B; the route matches only the encoded
// form.
TEST_F(UpdateCheckServerTest, BuildLabelOfTheRunningVersionIsPercentEncoded) {
    auto checker = checker_for({"/v/{{current_version}}.json"});
    checker.current_version.build_label = "b7";
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    EXPECT_EQ(requested_targets(), std::vector<std::string>{"/v/1.2.1%2Bb7.json"});
}

// The fixed target x:y turns the host into x:y.example, whose text after the colon is no port
// number; the check fails before any request, so the second endpoint is not asked either.
TEST_F(UpdateCheckServerTest, EndpointThatIsNoUrlAfterFillingEndsTheCheck) {
    auto checker = checker_for({});
    checker.endpoints.push_back(url::parse_url("https://{{target}}.example/latest.json").value());
    checker.endpoints.push_back(url::parse_url(url_of("/good")).value());
    checker.fixed_target = "x:y";
    EXPECT_EQ(failure_text(poll_update_check(checker)), "invalid port number");
    EXPECT_TRUE(requested_targets().empty());
}

// Ten redirects reach /good; with eleven, the error names /redirect/1/good, the URL at which the
// eleventh redirect would be followed.
TEST_F(UpdateCheckServerTest, TenRedirectsAreFollowedAndElevenAreNot) {
    const auto ten = poll_update_check(checker_for({"/redirect/10/good"}));
    ASSERT_TRUE(ten) << failure_text(ten);
    ASSERT_TRUE(ten->has_value());
    EXPECT_EQ((*ten)->version, "1.3.0");

    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/redirect/11/good"}))),
              "error following redirect for url (" + url_of("/redirect/1/good") + ")");
}

// Each ftp, file, gopher or data Location fails, and the error names the Location rather than the
// endpoint.
TEST_F(UpdateCheckServerTest, RedirectToAnotherSchemeCannotBeFollowed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/to-ftp", "ftp://127.0.0.1/latest.json"},
        {"/to-file", "file:///etc/hostname"},
        {"/to-gopher", "gopher://127.0.0.1/latest.json"},
        {"/to-data", "data:,{}"}};
    for (const auto& [target, location] : cases) {
        EXPECT_EQ(failure_text(poll_update_check(checker_for({target}))),
                  "error following redirect for url (" + location + ")");
    }
}

// The status is the one libcurl read: a status line with two blanks before the code is a 200.
TEST_F(UpdateCheckServerTest, StatusIsTheOneLibcurlRead) {
    const auto result = poll_update_check(checker_for({"/two-blanks"}));
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->version, "1.3.0");
}

// The manifest never travels in clear: a redirect from https to plain http is not followed.
TEST_F(UpdateCheckServerTest, RedirectToPlainHttpCannotBeFollowed) {
    // A second server without TLS, on its own port, serves the same routes as the plain http
    // target.
    const ReleaseServer plain({"--routes", routes_path().string()});
    const std::string in_clear = "http://127.0.0.1:" + std::to_string(plain.port()) + "/good";
    auto routes_json = nlohmann::json::parse(routes);
    routes_json.push_back({{"path", "/to-http"}, {"redirect", in_clear}});
    test::write_file(routes_path(), routes_json.dump());

    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/to-http"}))),
              "error following redirect for url (" + in_clear + ")");
}

// A reply that is not HTTP at all counts as a failed send, not as a bad body.
TEST_F(UpdateCheckServerTest, ReplyThatIsNotHttpIsASendingError) {
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/garbage"}))),
              "error sending request for url (" + url_of("/garbage") + ")");
}

// A 304 with a Location is followed; a follow-up that fails is the check's failure, not an
// answer outside 200-299.
TEST_F(UpdateCheckServerTest, FailedFollowUpOfANotModifiedAnswerIsAClientFailure) {
    // The 304 route redirects to an unreachable URL; the error names that follow-up URL, and
    // /not-modified-to-garbage likewise names /garbage.
    const std::string unreachable = unreachable_url("/latest.json");
    auto with_unreachable = nlohmann::json::parse(routes);
    with_unreachable.push_back(
        {{"path", "/not-modified-to-unreachable"}, {"status", 304}, {"redirect", unreachable}});
    test::write_file(routes_path(), with_unreachable.dump());

    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/not-modified-to-unreachable"}))),
              "error sending request for url (" + unreachable + ")");
    EXPECT_EQ(failure_text(poll_update_check(checker_for({"/not-modified-to-garbage"}))),
              "error sending request for url (" + url_of("/garbage") + ")");
}

TEST_F(UpdateCheckServerTest, TimeoutCountsAsNoResponse) {
    // Long enough for the good endpoint on a loaded machine, well short of the slow one's 5 s.
    auto checker = checker_for({"/slow", "/good"});
    checker.timeout = std::chrono::milliseconds(2000);
    // The slow endpoint runs past the 2 s timeout, is treated like no response, and /good answers
    // next.
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->version, "1.3.0");
}

// Turning off only the host name check is refused when the client is built, so no request is sent.
TEST_F(UpdateCheckServerTest, HostNameCheckOffAloneCannotBuildAClient) {
    auto checker = checker_for({"/good"});
    checker.updater_settings.dangerous_accept_invalid_hostnames = true;
    EXPECT_EQ(failure_text(poll_update_check(checker)), "builder error");
    EXPECT_TRUE(requested_targets().empty());
}

TEST_F(UpdateCheckServerTest, ProxyThatIsNoProxyAddressCannotBuildAClient) {
    auto checker = checker_for({"/good"});
    // An ftp proxy address is refused by the client builder with the same text.
    checker.proxy = url::parse_url("ftp://127.0.0.1:21").value();
    EXPECT_EQ(failure_text(poll_update_check(checker)), "builder error");
}

// The customizer gets the finished settings, sees the host name check off and the user agent set,
// and turning the check back on lets the client build and the request succeed.
TEST_F(UpdateCheckServerTest, CustomizerSeesTheSettingsLast) {
    auto checker = checker_for({"/good"});
    checker.updater_settings.dangerous_accept_invalid_hostnames = true;
    checker.client_customizer = [](http::ClientSettings settings) {
        EXPECT_EQ(settings.user_agent, "zelvo-desktop-updater/1.2.1");
        EXPECT_FALSE(settings.verify_hostnames);
        settings.verify_hostnames = true;
        return settings;
    };
    const auto result = poll_update_check(checker);
    ASSERT_TRUE(result) << failure_text(result);
    EXPECT_TRUE(result->has_value());
}

// Adds a second server started with the name otherhost, whose certificate the client refuses by
// default.
class OtherHostCertificateTest : public UpdateCheckServerTest {
protected:
    void SetUp() override {
        UpdateCheckServerTest::SetUp();
        other_.emplace(test::https_server_arguments(routes_path(), log_path(), "otherhost"));
    }
    std::string other_url(std::string_view target) const { return other_->https_url(target); }

    std::optional<ReleaseServer> other_;
};

TEST_F(OtherHostCertificateTest, RefusedUnlessInvalidCertificatesAreAccepted) {
    auto checker = checker_for({});
    checker.endpoints.push_back(url::parse_url(other_url("/good")).value());
    EXPECT_EQ(failure_text(poll_update_check(checker)),
              "error sending request for url (" + other_url("/good") + ")");

    // Accepting invalid certificates alone is enough for this server.
    checker.updater_settings.dangerous_accept_invalid_certs = true;
    const auto accepted = poll_update_check(checker);
    ASSERT_TRUE(accepted) << failure_text(accepted);
    EXPECT_TRUE(accepted->has_value());
}

// Runs a second server as an HTTP proxy that logs each request it gets, so tunnels lists the
// CONNECT requests made through it.
class ProxyTest : public UpdateCheckServerTest {
protected:
    void SetUp() override {
        UpdateCheckServerTest::SetUp();
        proxy_.emplace(std::vector<std::string>{"--proxy", "--log", proxy_log_path().string()});
    }
    std::string proxy_url() const { return "http://127.0.0.1:" + std::to_string(proxy_->port()); }
    std::filesystem::path proxy_log_path() const { return folder_.path() / "proxy.log"; }

    std::vector<std::string> tunnels() const {
        std::vector<std::string> targets;
        for (const auto& entry : test::read_request_log(proxy_log_path())) {
            targets.push_back(std::string(entry["method"]) + " " + std::string(entry["target"]));
        }
        return targets;
    }
    // A tunnel to the release server is logged as CONNECT with host and port only.
    std::string tunnel_to_server() const {
        return "CONNECT 127.0.0.1:" + std::to_string(server_->port());
    }

    std::optional<ReleaseServer> proxy_;
};

TEST_F(ProxyTest, EnvironmentProxyCarriesTheRequest) {
    // Each variable is tried alone after the others are cleared; each request goes through one
    // CONNECT tunnel, so three tunnels and three /empty requests are logged.
    for (const char* variable : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY"}) {
        SCOPED_TRACE(variable);
        clear_proxy_environment();
        setenv(variable, proxy_url().c_str(), 1);
        const auto result = poll_update_check(checker_for({"/empty"}));
        ASSERT_TRUE(result) << failure_text(result);
    }
    EXPECT_EQ(tunnels(), std::vector<std::string>(3, tunnel_to_server()));
    EXPECT_EQ(requested_targets(), std::vector<std::string>(3, "/empty"));
}

TEST_F(ProxyTest, NoProxyVariableExemptsTheHost) {
    setenv("HTTPS_PROXY", proxy_url().c_str(), 1);
    setenv("NO_PROXY", "localhost,127.0.0.1", 1);
    ASSERT_TRUE(poll_update_check(checker_for({"/empty"})));
    EXPECT_TRUE(tunnels().empty());
    EXPECT_EQ(requested_targets(), std::vector<std::string>{"/empty"});
}

TEST_F(ProxyTest, NoProxySwitchIgnoresTheEnvironment) {
    setenv("HTTPS_PROXY", proxy_url().c_str(), 1);
    auto checker = checker_for({"/empty"});
    // no_proxy wins over both the environment and the configured proxy: no tunnel is logged.
    checker.no_proxy = true;
    checker.proxy = url::parse_url(proxy_url()).value();
    ASSERT_TRUE(poll_update_check(checker));
    EXPECT_TRUE(tunnels().empty());
}

// The proxy's own answer to CONNECT is no answer of the endpoint: a refused tunnel, and a TLS
// failure inside an opened one, are requests without a response.
TEST_F(ProxyTest, TunnelThatFailsIsARequestWithoutResponse) {
    // Two failures through the proxy: a refused connection behind it, and the otherhost
    // certificate inside an opened tunnel; both errors name the endpoint URL.
    const ReleaseServer other(test::https_server_arguments(routes_path(), log_path(), "otherhost"));
    const std::string refused = unreachable_url("/latest.json");
    const std::string wrong_certificate = other.https_url("/good");
    for (const auto& address : {refused, wrong_certificate}) {
        SCOPED_TRACE(address);
        auto checker = checker_for({});
        checker.endpoints.push_back(url::parse_url(address).value());
        checker.proxy = url::parse_url(proxy_url()).value();
        EXPECT_EQ(failure_text(poll_update_check(checker)),
                  "error sending request for url (" + address + ")");
    }
}

TEST_F(ProxyTest, ConfiguredProxyServesEveryHost) {
    // A configured proxy is used even for a host that NO_PROXY lists.
    setenv("NO_PROXY", "127.0.0.1", 1);
    auto checker = checker_for({"/empty"});
    checker.proxy = url::parse_url(proxy_url()).value();
    ASSERT_TRUE(poll_update_check(checker));
    EXPECT_EQ(tunnels(), std::vector<std::string>{tunnel_to_server()});
}

} // namespace
} // namespace zelvo::update
