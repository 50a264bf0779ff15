/*
 * Tests for download_update against a local HTTPS server. Once per suite, the fixture writes a
 * 300,000-byte package into a temporary directory and signs it with the fixture key in prehashed
 * mode. It then starts a server process that serves that directory and logs every request as one
 * JSON line. Each test builds a ReleaseRecord for a server path through release_at and downloads
 * it, recording the progress callbacks in a Progress. Tests then check the returned bytes, the
 * error kind and payload, or the request headers read back from the shared log.
 */
#include "support/download_server_process.hpp"
#include "support/minisign_tool.hpp"
#include "support/sample_release_record.hpp"
#include "update/update_download.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zelvo::update {
namespace {

const std::filesystem::path fixtures = ZELVO_TEST_FIXTURE_DIR;

// What the progress callbacks saw.
struct Progress {
    // Lengths reported to the chunk callback, one entry per call, with the content length each
    // call carried.
    std::vector<std::size_t> chunk_lengths;
    std::vector<std::optional<std::uint64_t>> content_lengths;
    int finished = 0;
    // Set when a chunk arrives after the finish callback has already run.
    bool chunk_after_finish = false;
};

// A signed package served by the local HTTPS download server.
class Download : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        package_.resize(300'000);
        for (std::size_t i = 0; i < package_.size(); ++i) {
            // A fixed byte pattern, so the content is the same on every run and differs from
            // position to position; for example, i = 1 gives 131.
            package_[i] = static_cast<char>((i * 131) ^ (i >> 9));
        }
        const auto file = dir_->path() / "package.bin";
        test::write_file(file, package_);
        // The base64 text of the signature is shared by every record that release_at builds.
        signature_ = test::base64_encode(test::sign_file(
            fixtures / "signing.key", file, "package.bin", test::SignatureMode::prehashed));
        log_ = dir_->path() / "requests.log";
        server_ = std::make_unique<test::DownloadServerProcess>(dir_->path(), log_);
    }
    static void TearDownTestSuite() {
        // The server is stopped before the directory it serves and logs into is deleted.
        server_.reset();
        dir_.reset();
    }

    static ReleaseRecord release_at(const std::string& path, http::HeaderMap headers = {}) {
        UpdaterConfig settings;
        settings.pubkey = test::read_file(fixtures / "signing.pub.b64");
        ReleaseRecord record = test::sample_release_record();
        record.request_headers = std::move(headers);
        record.updater_settings = std::move(settings);
        // The server's base URL joined with the path always forms a full URL, so the parse result
        // is dereferenced without a check.
        record.download_url = *url::parse_url(server_->base_url() + path);
        record.signature = signature_;
        return record;
    }

    static std::expected<std::vector<std::uint8_t>, UpdateError>
    download(const ReleaseRecord& record, Progress& progress) {
        return download_update(
            record,
            [&](std::size_t length, std::optional<std::uint64_t> content_length) {
                // Any chunk that arrives once finished is already above zero marks the download as
                // out of order.
                progress.chunk_after_finish |= progress.finished > 0;
                progress.chunk_lengths.push_back(length);
                progress.content_lengths.push_back(content_length);
            },
            [&] { ++progress.finished; });
    }

    // The header fields of the logged requests for this path, in order.
    static std::vector<http::HeaderMap> requests_for(const std::string& path) {
        std::vector<http::HeaderMap> found;
        std::istringstream log(test::read_file(log_));
        for (std::string line; std::getline(log, line);) {
            const auto entry = nlohmann::json::parse(line);
            if (entry["path"] == path) {
                found.push_back(entry["headers"].get<http::HeaderMap>());
            }
        }
        return found;
    }

    static std::vector<std::string> values_of(const http::HeaderMap& headers,
                                              std::string_view name) {
        std::vector<std::string> values;
        for (const auto& [field, value] : headers) {
            // Header names match without regard to case, so a field sent as "accept" is still
            // found when asking for "Accept".
            if (strcasecmp(field.c_str(), std::string(name).c_str()) == 0) {
                values.push_back(value);
            }
        }
        return values;
    }

    static inline std::unique_ptr<test::TempDir> dir_;
    static inline std::unique_ptr<test::DownloadServerProcess> server_;
    static inline std::filesystem::path log_;
    static inline std::string package_, signature_;
};

std::size_t sum(const std::vector<std::size_t>& lengths) {
    std::size_t total = 0;
    for (const auto length : lengths) {
        total += length;
    }
    return total;
}

TEST_F(Download, ReturnsTheVerifiedPackage) {
    Progress progress;
    const auto package = download(release_at("/files/package.bin"), progress);
    ASSERT_TRUE(package.has_value()) << static_cast<int>(package.error().kind());
    EXPECT_EQ(std::string(package->begin(), package->end()), package_);
    // The chunk lengths must add up to the package size, and every call must report the full size
    // as the content length.
    EXPECT_EQ(sum(progress.chunk_lengths), package_.size());
    for (const auto& length : progress.content_lengths) {
        EXPECT_EQ(length, package_.size());
    }
    EXPECT_EQ(progress.finished, 1);
    EXPECT_FALSE(progress.chunk_after_finish);
}

TEST_F(Download, FailsOnAStatusOutsideSuccess) {
    // A status code with no known reason phrase, such as 599, is described as "<unknown status
    // code>", and describe_update_error wraps the text in backticks.
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {"404", "Download request failed with status: 404 Not Found"},
        {"503", "Download request failed with status: 503 Service Unavailable"},
        {"599", "Download request failed with status: 599 <unknown status code>"},
        {"418", "Download request failed with status: 418 I'm a teapot"},
    };
    for (const auto& [code, text] : cases) {
        Progress progress;
        const auto package = download(release_at("/status/" + code), progress);
        ASSERT_FALSE(package.has_value()) << code;
        ASSERT_EQ(package.error().kind(), UpdateErrorKind::download_status) << code;
        EXPECT_EQ(std::get<std::string>(package.error().payload()), text);
        EXPECT_EQ(describe_update_error(package.error()), fmt::format("`{}`", text));
        EXPECT_TRUE(progress.chunk_lengths.empty()) << code;
        EXPECT_EQ(progress.finished, 0) << code;
    }
}

// A 204 has no body: no chunk is reported, the finish callback still runs once, and the empty body
// then fails signature verification.
TEST_F(Download, TakesAnEmpty204OnToTheSignatureCheck) {
    Progress progress;
    const auto package = download(release_at("/status/204"), progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::signature_invalid);
    EXPECT_EQ(std::get<MinisignError>(package.error().payload()).kind,
              MinisignError::Kind::verification_failed);
    EXPECT_TRUE(progress.chunk_lengths.empty());
    EXPECT_EQ(progress.finished, 1);
}

// A body cut short fails as a decode error with no URL attached, and finish is never reported.
TEST_F(Download, ReportsABodyThatBreaksOffWithoutItsUrl) {
    Progress progress;
    const auto package = download(release_at("/cut/package.bin"), progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::http_client);
    const auto& error = std::get<http::HttpError>(package.error().payload());
    EXPECT_EQ(error.kind, http::HttpErrorKind::decode);
    EXPECT_EQ(error.url, std::nullopt);
    EXPECT_EQ(describe_update_error(package.error()), "error decoding response body");
    EXPECT_EQ(progress.finished, 0);
}

// The length reaches the progress callback only; the body is read in chunked framing whatever
// the field says, and the package verifies.
TEST_F(Download, HandsTheContentLengthToTheProgressCallbackOnly) {
    // The query value is sent back as the Content-Length field. "%2B1234" arrives as "+1234" and
    // reads as 1234. Trailing letters, a hex prefix, or a value one past 2^64 - 1 all give no
    // length, but the download still succeeds.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"%2B1234", 1234},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        Progress progress;
        const auto package = download(release_at("/length/package.bin?value=" + value), progress);
        ASSERT_TRUE(package.has_value()) << value;
        EXPECT_EQ(package->size(), package_.size()) << value;
        ASSERT_FALSE(progress.content_lengths.empty()) << value;
        for (const auto& length : progress.content_lengths) {
            EXPECT_EQ(length, expected) << value;
        }
    }
}

TEST_F(Download, AsksForAnOctetStreamAsTheUpdater) {
    Progress progress;
    ASSERT_TRUE(download(release_at("/files/package.bin?accept=default"), progress).has_value());
    const auto requests = requests_for("/files/package.bin?accept=default");
    ASSERT_EQ(requests.size(), 1U);
    // Without configured headers, the request asks for application/octet-stream and sends the
    // updater's product token as its user agent.
    EXPECT_EQ(values_of(requests[0], "Accept"),
              std::vector<std::string>{"application/octet-stream"});
    EXPECT_EQ(values_of(requests[0], "User-Agent"),
              std::vector<std::string>{"zelvo-desktop-updater/1.2.1"});
}

TEST_F(Download, SendsAConfiguredAcceptUnchanged) {
    Progress progress;
    const auto record = release_at("/files/package.bin?accept=configured",
                                   {{"accept", "application/x-msi"}, {"X-Channel", "beta"}});
    ASSERT_TRUE(download(record, progress).has_value());
    const auto requests = requests_for("/files/package.bin?accept=configured");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(values_of(requests[0], "Accept"), std::vector<std::string>{"application/x-msi"});
    EXPECT_EQ(values_of(requests[0], "X-Channel"), std::vector<std::string>{"beta"});
}

TEST_F(Download, BuildsItsClientThroughTheCustomizer) {
    auto record = release_at("/files/package.bin?customized");
    std::optional<http::ClientSettings> seen;
    // The customizer receives the default settings by value, and the settings it returns are the
    // ones used, so its user agent replaces the default one.
    record.client_customizer = [&](http::ClientSettings settings) {
        seen = settings;
        settings.user_agent = "custom-agent/2";
        return settings;
    };
    Progress progress;
    ASSERT_TRUE(download(record, progress).has_value());
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->user_agent, http::updater_product_token);
    EXPECT_TRUE(seen->verify_certificates);
    EXPECT_TRUE(seen->verify_hostnames);
    EXPECT_EQ(seen->timeout, std::nullopt);
    // Client-wide default headers ask for any type; the octet-stream Accept seen in the other
    // tests is set per request.
    EXPECT_EQ(seen->default_headers, (http::HeaderMap{{"Accept", "*/*"}}));
    const auto requests = requests_for("/files/package.bin?customized");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(values_of(requests[0], "User-Agent"), std::vector<std::string>{"custom-agent/2"});
}

// The path /redirect/9 downloads successfully and /redirect/10 ends in a redirect error, which
// fixes where the limit lies.
TEST_F(Download, FollowsUpToTenRedirects) {
    Progress progress;
    const auto package = download(release_at("/redirect/9/package.bin"), progress);
    ASSERT_TRUE(package.has_value());
    EXPECT_EQ(package->size(), package_.size());

    const auto too_many = download(release_at("/redirect/10/package.bin"), progress);
    ASSERT_FALSE(too_many.has_value());
    ASSERT_EQ(too_many.error().kind(), UpdateErrorKind::http_client);
    EXPECT_EQ(std::get<http::HttpError>(too_many.error().payload()).kind,
              http::HttpErrorKind::redirect);
}

// Turning off hostname checks while certificate checks stay on makes the client fail to build,
// before any request is sent.
TEST_F(Download, RefusesHostNamesUncheckedWhileCertificatesAreChecked) {
    auto record = release_at("/files/package.bin");
    record.updater_settings.dangerous_accept_invalid_hostnames = true;
    Progress progress;
    const auto package = download(record, progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::http_client);
    EXPECT_EQ(std::get<http::HttpError>(package.error().payload()).kind,
              http::HttpErrorKind::builder);
}

// A proxy that nothing listens on: the release's proxy and the environment's are used, and
// `no_proxy` turns both off.
TEST_F(Download, FollowsTheProxyRules) {
    // The proxy variables are cleared first so that only the values this test sets can affect the
    // downloads.
    const std::string dead_proxy = "http://127.0.0.1:9";
    unsetenv("NO_PROXY");
    unsetenv("no_proxy");
    unsetenv("HTTPS_PROXY");
    unsetenv("https_proxy");
    unsetenv("ALL_PROXY");
    unsetenv("all_proxy");

    auto through_release_proxy = release_at("/files/package.bin");
    through_release_proxy.proxy = *url::parse_url(dead_proxy);
    Progress progress;
    const auto refused = download(through_release_proxy, progress);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), UpdateErrorKind::http_client);

    // With HTTPS_PROXY set, a record with no proxy of its own still goes through the unreachable
    // proxy and fails.
    setenv("HTTPS_PROXY", dead_proxy.c_str(), 1);
    const auto refused_by_environment = download(release_at("/files/package.bin"), progress);
    ASSERT_FALSE(refused_by_environment.has_value());
    EXPECT_EQ(refused_by_environment.error().kind(), UpdateErrorKind::http_client);

    auto without_proxy = release_at("/files/package.bin");
    without_proxy.proxy = *url::parse_url(dead_proxy);
    // no_proxy bypasses both the record's proxy and HTTPS_PROXY, which is still set at this point.
    without_proxy.no_proxy = true;
    EXPECT_TRUE(download(without_proxy, progress).has_value());
    // Clears the variable again so later tests in the process download directly.
    unsetenv("HTTPS_PROXY");
}

} // namespace
} // namespace zelvo::update
