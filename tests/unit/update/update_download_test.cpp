/*
 * Drives download_update against a local HTTPS release server started once for the suite. Each
 * test checks the returned package, the progress callbacks, the error kind and text, or the
 * requests the server logged. SetUpTestSuite writes a 300,000-byte package, a copy with one bit
 * flipped and a 9 MiB package, and signs them with fixture keys. It then writes a JSON routes file
 * and starts the server on it. Tests add routes by appending to routes_json_ and rewriting that
 * file, so routes build up across the suite. release_at builds a record for a path, download
 * gathers callback events into a Progress, and requests_for reads back the server's request log.
 */
#include "build_config.hpp"
#include "support/minisign_tool.hpp"
#include "support/release_server_process.hpp"
#include "support/sample_release_record.hpp"
#include "update/download/signature_check.hpp"
#include "update/download/update_download.hpp"
#include "update/update_request.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace zelvo::update {
namespace {

// Folder holding the signing keys and the public key fixture, taken from a build-defined macro.
const std::filesystem::path fixtures = ZELVO_TEST_FIXTURE_DIR;

// What the progress callbacks saw.
struct Progress {
    // Length of each chunk in arrival order; their sum is the number of body bytes received.
    std::vector<std::size_t> chunk_lengths;
    // Content length passed with each chunk; nullopt when the field could not be read as a number.
    std::vector<std::optional<std::uint64_t>> content_lengths;
    // How many times the finish callback ran: a download that verifies, or one that fails its
    // signature, ends at 1, while one that fails in transfer stays 0.
    int finished = 0;
    // Set once any chunk arrives after a finish, which the tests expect never to happen.
    bool chunk_after_finish = false;
};

// A signed package served by the local HTTPS release server.
class Download : public testing::Test {
protected:
    // Files are written and signed before the routes file names them. The routes file is written
    // before the server starts, because its path is among the server arguments.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TemporaryFolder>();
        package_.resize(300'000);
        for (std::size_t i = 0; i < package_.size(); ++i) {
            // An index formula gives bytes that vary along the file, so a lost or misplaced chunk
            // changes the content.
            package_[i] = static_cast<char>((i * 131) ^ (i >> 9));
        }
        const auto file = dir_->path() / "package.bin";
        test::write_file(file, package_);
        // The same file is signed in prehashed and legacy modes with the fixture key, and in
        // prehashed mode with a second key, for tests that need a valid signature from the wrong
        // key.
        signature_ = test::base64_encode(test::sign_file(
            fixtures / "signing.key", file, "package.bin", test::SignatureMode::prehashed));
        legacy_signature_ = test::base64_encode(
            test::sign_file(fixtures / "signing.key", file, "legacy", test::SignatureMode::legacy));
        other_signature_ = test::base64_encode(test::sign_file(
            fixtures / "other-signing.key", file, "other", test::SignatureMode::prehashed));
        std::string tampered = package_;
        // Flips the lowest bit of the middle byte, index 150000, so tampered.bin keeps
        // package.bin's length but fails both of its signatures.
        tampered[tampered.size() / 2] ^= 0x01;
        test::write_file(dir_->path() / "tampered.bin", tampered);

        // Large enough for the buffer to grow several times past its first capacity.
        large_package_.resize((9U << 20) + 3);
        // (9 << 20) + 3 is 9437187 bytes, 9 MiB plus 3.
        for (std::size_t i = 0; i < large_package_.size(); ++i) {
            large_package_[i] = static_cast<char>((i * 7) ^ (i >> 13));
        }
        const auto large_file = dir_->path() / "large.bin";
        test::write_file(large_file, large_package_);
        large_signature_ = test::base64_encode(test::sign_file(
            fixtures / "signing.key", large_file, "large", test::SignatureMode::prehashed));
        log_ = dir_->path() / "requests.log";
        routes_ = dir_->path() / "routes.json";
        write_routes();
        server_ =
            std::make_unique<test::ReleaseServer>(test::https_server_arguments(routes_, log_));
    }
    static void TearDownTestSuite() {
        // The server goes first, so it is stopped before the folder holding its routes, log and
        // bodies is released.
        server_.reset();
        dir_.reset();
    }

    // The packages whole, statuses, and each package's first half under its full Content-Length.
    static void write_routes() {
        // cut_off is half the file size, for example 150000 bytes of package.bin.
        for (const std::string name : {"package.bin", "tampered.bin", "large.bin"}) {
            const auto file = (dir_->path() / name).string();
            routes_json_.push_back({{"path", "/files/" + name}, {"body_file", file}});
            routes_json_.push_back({{"path", "/cut/" + name},
                                    {"body_file", file},
                                    {"cut_off", std::filesystem::file_size(file) / 2}});
        }
        // /endless keeps sending a body with no end, for the size-limit test.
        routes_json_.push_back({{"path", "/endless"}, {"body", "PK"}, {"endless", true}});
        // 204 gives an empty success and the rest are non-success codes; 599 has no standard
        // reason phrase.
        for (const int status : {204, 404, 418, 503, 599}) {
            routes_json_.push_back(
                {{"path", "/status/" + std::to_string(status)}, {"status", status}});
        }
        test::write_file(routes_, routes_json_.dump());
    }

    // The package in chunked framing under the raw field "Content-Length: `value`".
    static std::string with_length(const std::string& name, const std::string& value) {
        // The value goes into the query too, so each distinct value gets its own path and its own
        // logged requests.
        const std::string path = "/length/" + name + "?value=" + value;
        routes_json_.push_back({{"path", path},
                                {"body_file", (dir_->path() / name).string()},
                                {"chunked", true},
                                {"headers", {{"Content-Length", value}}}});
        // The whole array is rewritten, so every route added earlier in the suite is still served.
        test::write_file(routes_, routes_json_.dump());
        return path;
    }

    // Builds a record from the shared sample with the fixture public key, the prehashed signature
    // of package.bin and a download URL on the HTTPS server. Tests then replace the signature or
    // key to vary the case.
    static ReleaseRecord release_at(const std::string& path, http::HeaderMap headers = {}) {
        UpdaterConfig settings;
        settings.pubkey = test::read_file(fixtures / "signing.pub.b64");
        ReleaseRecord record = test::sample_release_record();
        record.request_headers = std::move(headers);
        record.updater_settings = std::move(settings);
        record.download_url = *url::parse_url(server_->https_url(path));
        record.signature = signature_;
        return record;
    }

    static std::expected<GrowingBuffer, UpdateError>
    download(const ReleaseRecord& record, Progress& progress,
             std::uint64_t size_limit = package_size_limit) {
        // size_limit defaults to package_size_limit, so only the limit test narrows it.
        return download_update(
            record,
            [&](std::size_t length, std::optional<std::uint64_t> content_length) {
                // Records whether this chunk came after a finish callback.
                progress.chunk_after_finish |= progress.finished > 0;
                progress.chunk_lengths.push_back(length);
                progress.content_lengths.push_back(content_length);
            },
            [&] { ++progress.finished; }, size_limit);
    }

    // The header fields of the logged requests for this path, in order.
    static std::vector<http::HeaderMap> requests_for(const std::string& path) {
        std::vector<http::HeaderMap> found;
        // The log holds one JSON object per line for every request in the suite, so tests use a
        // query string of their own to pick out only their requests.
        std::istringstream log(test::read_file(log_));
        for (std::string line; std::getline(log, line);) {
            const auto entry = nlohmann::json::parse(line);
            // target is compared whole, query string included.
            if (entry["target"] == path) {
                found.push_back(entry["fields"].get<http::HeaderMap>());
            }
        }
        return found;
    }

    static std::vector<std::string> values_of(const http::HeaderMap& headers,
                                              std::string_view name) {
        std::vector<std::string> values;
        for (const auto& [field, value] : headers) {
            // Field names are matched without regard to case, so a configured "accept" is found
            // when asking for "Accept".
            if (strcasecmp(field.c_str(), std::string(name).c_str()) == 0) {
                values.push_back(value);
            }
        }
        return values;
    }

    static inline std::unique_ptr<test::TemporaryFolder> dir_;
    static inline std::unique_ptr<test::ReleaseServer> server_;
    static inline std::filesystem::path log_, routes_;
    // Every route added so far, kept for the whole suite because each rewrite of the routes file
    // writes all of them.
    static inline nlohmann::json routes_json_ = nlohmann::json::array();
    static inline std::string package_, signature_, legacy_signature_, other_signature_;
    static inline std::string large_package_, large_signature_;
};

// Bytes as the release server's "raw" text, which sends each character U+0000 to U+00FF as one
// byte.
std::string as_raw_text(std::string_view bytes) {
    // Bytes below 0x80 pass through and others become their two-byte UTF-8 form, since the route
    // text is stored in JSON: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
    std::string text;
    for (const unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::size_t sum(const std::vector<std::size_t>& lengths) {
    std::size_t total = 0;
    for (const auto length : lengths) {
        total += length;
    }
    return total;
}

// The package must come back byte for byte, with chunks adding up to 300000, each chunk reporting
// that full length, and one finish with no chunk after it.
TEST_F(Download, ReturnsTheVerifiedPackage) {
    Progress progress;
    const auto package = download(release_at("/files/package.bin"), progress);
    ASSERT_TRUE(package.has_value()) << static_cast<int>(package.error().kind());
    EXPECT_EQ(std::string(package->begin(), package->end()), package_);
    EXPECT_EQ(sum(progress.chunk_lengths), package_.size());
    for (const auto& length : progress.content_lengths) {
        EXPECT_EQ(length, package_.size());
    }
    EXPECT_EQ(progress.finished, 1);
    EXPECT_FALSE(progress.chunk_after_finish);
}

TEST_F(Download, VerifiesLegacyAndPrehashedSignatures) {
    // The prehashed and legacy signatures of the same file must both verify.
    for (const auto* signature : {&signature_, &legacy_signature_}) {
        auto record = release_at("/files/package.bin");
        record.signature = *signature;
        Progress progress;
        const auto package = download(record, progress);
        ASSERT_TRUE(package.has_value()) << describe_update_error(package.error());
        EXPECT_EQ(std::string(package->begin(), package->end()), package_);
        EXPECT_EQ(progress.finished, 1);
    }
}

// The bytes as they arrived decide, whether they are hashed on the way or checked whole.
TEST_F(Download, RefusesAPackageChangedAfterSigning) {
    // Both modes refuse tampered.bin, yet all 300000 bytes still pass through progress and finish
    // runs once, since the failure comes from the check after transfer.
    for (const auto* signature : {&signature_, &legacy_signature_}) {
        auto record = release_at("/files/tampered.bin");
        record.signature = *signature;
        Progress progress;
        const auto package = download(record, progress);
        ASSERT_FALSE(package.has_value());
        ASSERT_EQ(package.error().kind(), UpdateErrorKind::signature_invalid);
        EXPECT_EQ(describe_update_error(package.error()), "The signature verification failed");
        EXPECT_EQ(sum(progress.chunk_lengths), package_.size());
        EXPECT_EQ(progress.finished, 1);
    }
}

// A large package grows the buffer many times; a Content-Length far below or far above the body
// changes nothing.
TEST_F(Download, KeepsALargePackageWhateverItsContentLengthSays) {
    // The plain route, plus chunked routes whose Content-Length says 1000, 2 and the largest
    // 64-bit value; none of them may shorten or stop the body.
    for (const std::string& path :
         {std::string("/files/large.bin"), with_length("large.bin", "1000"),
          with_length("large.bin", "2"), with_length("large.bin", "18446744073709551615")}) {
        auto record = release_at(path);
        record.signature = large_signature_;
        Progress progress;
        const auto package = download(record, progress);
        ASSERT_TRUE(package.has_value()) << path << ": " << describe_update_error(package.error());
        // Compared with == inside EXPECT_TRUE, so a failure does not print two 9 MiB strings.
        EXPECT_TRUE(std::string(package->begin(), package->end()) == large_package_) << path;
        EXPECT_EQ(sum(progress.chunk_lengths), large_package_.size()) << path;
        EXPECT_EQ(progress.finished, 1) << path;
    }
}

// Texts that cannot be read are reported after the whole body has arrived, with the error that
// checking the package whole reports, in the same order: the key before the signature.
TEST_F(Download, ReportsUnreadableTextsAfterTheBody) {
    const std::string public_key = test::read_file(fixtures / "signing.pub.b64");
    std::string not_base64 = signature_;
    // '%' is outside the Base64 alphabet, so putting it at index 12 makes the signature text
    // undecodable.
    not_base64[12] = '%';
    // Each case holds a name for failure messages, the signature text and the public key text.
    const std::vector<std::tuple<std::string_view, std::string, std::string>> cases = {
        {"signature not Base64", not_base64, public_key},
        {"signature not text", test::base64_encode("\xff"), public_key},
        {"signature no minisign file", test::base64_encode("hello\n"), public_key},
        {"signature by another key", other_signature_, public_key},
        {"key not Base64", signature_, "%"},
        {"key not text", signature_, test::base64_encode("\xc0\xaf")},
        {"key no minisign file", signature_, test::base64_encode("hello\n")},
        {"neither readable", "%", test::base64_encode("\xff")},
    };
    // The download's error must match what verify_package_signature reports on the whole package
    // for the same texts, so the check during transfer and the whole-package check agree on kind
    // and message.
    for (const auto& [name, signature, key] : cases) {
        auto record = release_at("/files/package.bin");
        record.signature = signature;
        record.updater_settings.pubkey = key;
        Progress progress;
        const auto package = download(record, progress);
        ASSERT_FALSE(package.has_value()) << name;
        const auto whole = verify_package_signature(test::to_bytes(package_), signature, key);
        ASSERT_FALSE(whole.has_value()) << name;
        EXPECT_EQ(package.error().kind(), whole.error().kind()) << name;
        EXPECT_EQ(describe_update_error(package.error()), describe_update_error(whole.error()))
            << name;
        EXPECT_EQ(sum(progress.chunk_lengths), package_.size()) << name;
        EXPECT_EQ(progress.finished, 1) << name;
        EXPECT_FALSE(progress.chunk_after_finish) << name;
    }
}

// A failed download is reported before anything about the signature, even when the signature or
// the key cannot be read or names another key.
TEST_F(Download, ReportsAFailedDownloadBeforeTheSignature) {
    const std::string public_key = test::read_file(fixtures / "signing.pub.b64");
    // An unreadable signature, a file that is not minisign, a signature by the other key, and an
    // unreadable key.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"%", public_key},
        {test::base64_encode("hello\n"), public_key},
        {other_signature_, public_key},
        {signature_, test::base64_encode("\xff")},
    };
    // A 404, a body cut at half, and eleven redirects, each a failure of the transfer itself.
    const std::vector<std::pair<std::string, UpdateErrorKind>> failures = {
        {"/status/404", UpdateErrorKind::download_status},
        {"/cut/package.bin", UpdateErrorKind::http_client},
        {"/redirect/11/files/package.bin", UpdateErrorKind::http_client},
    };
    // Every failure is tried with every text pair, 12 downloads in all; the kind must come from
    // the transfer each time, and finish must never run.
    for (const auto& [path, kind] : failures) {
        for (const auto& [signature, key] : texts) {
            auto record = release_at(path);
            record.signature = signature;
            record.updater_settings.pubkey = key;
            Progress progress;
            const auto package = download(record, progress);
            ASSERT_FALSE(package.has_value()) << path;
            EXPECT_EQ(package.error().kind(), kind) << path << " " << signature;
            EXPECT_EQ(progress.finished, 0) << path;
        }
    }
}

TEST_F(Download, FailsOnAStatusOutsideSuccess) {
    // 599 has no known reason phrase, so its text reads <unknown status code>.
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
        // The description wraps the payload text in backticks.
        EXPECT_EQ(describe_update_error(package.error()), fmt::format("`{}`", text));
        // No chunk reaches progress for a non-success status, and finish does not run.
        EXPECT_TRUE(progress.chunk_lengths.empty()) << code;
        EXPECT_EQ(progress.finished, 0) << code;
    }
}

// The status is the one libcurl read from the status line: one it cannot parse after an "HTTP/"
// prefix in another letter case is a 200, whose package then goes on to the signature check.
TEST_F(Download, JudgesTheStatusThatLibcurlRead) {
    // The headers and body that follow each status line, with Content-Length set to 300000.
    const std::string fields =
        "Content-Length: " + std::to_string(package_.size()) + "\r\n\r\n" + package_;
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"/raw/lower-case", "http/1.1 404 Not Found"},
        {"/raw/mixed-case", "Http/1.1 404 Not Found"},
        {"/raw/two-blanks", "HTTP/1.1  404 Not Found"}};
    for (const auto& [path, line] : lines) {
        // Each raw response is a status line plus the shared fields, turned into raw text so the
        // package's bytes above 0x7F reach the wire unchanged.
        routes_json_.push_back({{"path", path}, {"raw", as_raw_text(line + "\r\n" + fields)}});
    }
    test::write_file(routes_, routes_json_.dump());

    // A lower-case or mixed-case prefix gives the package back as if the status were 200.
    for (const std::string path : {"/raw/lower-case", "/raw/mixed-case"}) {
        Progress progress;
        const auto package = download(release_at(path), progress);
        ASSERT_TRUE(package.has_value()) << path << ": " << describe_update_error(package.error());
        EXPECT_TRUE(std::string(package->begin(), package->end()) == package_) << path;
    }
    Progress progress;
    // With two blanks before the code, the 404 is still read and refused.
    const auto refused = download(release_at("/raw/two-blanks"), progress);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(describe_update_error(refused.error()),
              "`Download request failed with status: 404 Not Found`");
}

TEST_F(Download, TakesAnEmpty204OnToTheSignatureCheck) {
    Progress progress;
    // The empty body of a 204 is not refused for its status. It goes to the signature check and
    // fails verification, with no chunk and one finish.
    const auto package = download(release_at("/status/204"), progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::signature_invalid);
    EXPECT_EQ(std::get<MinisignError>(package.error().payload()).kind,
              MinisignError::Kind::verification_failed);
    EXPECT_TRUE(progress.chunk_lengths.empty());
    EXPECT_EQ(progress.finished, 1);
}

TEST_F(Download, ReportsABodyThatBreaksOffWithoutItsUrl) {
    Progress progress;
    const auto package = download(release_at("/cut/package.bin"), progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::http_client);
    // The payload is an HttpError of kind decode with no URL attached.
    const auto& error = std::get<http::HttpError>(package.error().payload());
    EXPECT_EQ(error.kind, http::HttpErrorKind::decode);
    EXPECT_EQ(error.url, std::nullopt);
    EXPECT_EQ(describe_update_error(package.error()), "error decoding response body");
    EXPECT_EQ(progress.finished, 0);
}

// A package may be as long as the limit; one byte more, or a body without end, stops the transfer
// and is a body that breaks off, reported before anything about the signature.
TEST_F(Download, ReportsABodyPastItsLimitAsOneThatBreaksOff) {
    Progress whole;
    // With the limit equal to the package size, 300000, the download succeeds.
    const auto package = download(release_at("/files/package.bin"), whole, package_.size());
    ASSERT_TRUE(package.has_value()) << describe_update_error(package.error());
    EXPECT_EQ(package->size(), package_.size());

    // Limits of one byte under the package size, and 3 MiB (3145728 bytes) on the body without
    // end.
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"/files/package.bin", package_.size() - 1}, {"/endless", 3U << 20}};
    for (const auto& [path, limit] : cases) {
        Progress progress;
        const auto refused = download(release_at(path), progress, limit);
        ASSERT_FALSE(refused.has_value()) << path;
        ASSERT_EQ(refused.error().kind(), UpdateErrorKind::http_client) << path;
        EXPECT_EQ(describe_update_error(refused.error()), "error decoding response body") << path;
        // Progress never reports more bytes than the limit.
        EXPECT_LE(sum(progress.chunk_lengths), limit) << path;
        EXPECT_EQ(progress.finished, 0) << path;
    }
}

// The length reaches the progress callback only; the body is read in chunked framing whatever
// the field says, and the package verifies.
TEST_F(Download, HandsTheContentLengthToTheProgressCallbackOnly) {
    // Field values with the content length expected from each: a leading plus is read, trailing
    // letters or a hex prefix give none, the largest 64-bit value is kept, and one past it
    // overflows to none.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"+1234", 1234},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        Progress progress;
        const auto package = download(release_at(with_length("package.bin", value)), progress);
        // Each download succeeds whatever the field says, because the chunked framing decides
        // where the body ends.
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
    // The query string makes this test's request the only one logged under this target.
    ASSERT_TRUE(download(release_at("/files/package.bin?accept=default"), progress).has_value());
    const auto requests = requests_for("/files/package.bin?accept=default");
    ASSERT_EQ(requests.size(), 1U);
    // Without configured headers, the request asks for application/octet-stream and names the
    // updater with version 1.2.1.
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
    // Only the configured value is sent, with no second Accept.
    EXPECT_EQ(values_of(requests[0], "Accept"), std::vector<std::string>{"application/x-msi"});
    EXPECT_EQ(values_of(requests[0], "X-Channel"), std::vector<std::string>{"beta"});
}

TEST_F(Download, BuildsItsClientThroughTheCustomizer) {
    auto record = release_at("/files/package.bin?customized");
    std::optional<http::ClientSettings> seen;
    // Records the settings the download built, then changes the user agent to show that the
    // returned settings are the ones used.
    record.client_customizer = [&](http::ClientSettings settings) {
        seen = settings;
        settings.user_agent = "custom-agent/2";
        return settings;
    };
    Progress progress;
    ASSERT_TRUE(download(record, progress).has_value());
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->user_agent, updater_product_token());
    EXPECT_EQ(seen->extra_authority_file, build_config::extra_ca_file);
    EXPECT_TRUE(seen->verify_certificates);
    EXPECT_TRUE(seen->verify_hostnames);
    EXPECT_EQ(seen->timeout, std::nullopt);
    EXPECT_EQ(seen->default_headers, (http::HeaderMap{{"Accept", "*/*"}}));
    const auto requests = requests_for("/files/package.bin?customized");
    ASSERT_EQ(requests.size(), 1U);
    // The request carries the customizer's user agent.
    EXPECT_EQ(values_of(requests[0], "User-Agent"), std::vector<std::string>{"custom-agent/2"});
}

TEST_F(Download, FollowsUpToTenRedirects) {
    Progress progress;
    // Ten redirects are followed to the package; an eleventh fails with a redirect error.
    const auto package = download(release_at("/redirect/10/files/package.bin"), progress);
    ASSERT_TRUE(package.has_value());
    EXPECT_EQ(package->size(), package_.size());

    const auto too_many = download(release_at("/redirect/11/files/package.bin"), progress);
    ASSERT_FALSE(too_many.has_value());
    ASSERT_EQ(too_many.error().kind(), UpdateErrorKind::http_client);
    EXPECT_EQ(std::get<http::HttpError>(too_many.error().payload()).kind,
              http::HttpErrorKind::redirect);
}

// The package is asked for on https only: a redirect to plain http is not followed, even to a
// package that would verify.
TEST_F(Download, RefusesARedirectToPlainHttp) {
    // A plain-HTTP server on the same routes file, so the redirect target would serve the real
    // package.
    const test::ReleaseServer plain({"--routes", routes_.string()});
    const std::string in_clear =
        "http://127.0.0.1:" + std::to_string(plain.port()) + "/files/package.bin";
    // /to-http answers with a redirect to that address, port included.
    routes_json_.push_back({{"path", "/to-http"}, {"redirect", in_clear}});
    test::write_file(routes_, routes_json_.dump());

    Progress progress;
    const auto package = download(release_at("/to-http"), progress);
    ASSERT_FALSE(package.has_value());
    ASSERT_EQ(package.error().kind(), UpdateErrorKind::http_client);
    // The error names the plain http address the redirect led to.
    EXPECT_EQ(describe_update_error(package.error()),
              "error following redirect for url (" + in_clear + ")");
    // No body bytes arrive.
    EXPECT_TRUE(progress.chunk_lengths.empty());
}

// A redirect to a scheme other than https is not followed, and the failure names the address it
// led to.
TEST_F(Download, RefusesARedirectToAnotherScheme) {
    // A data: URL and a file: URL, each the target of its own redirect route.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/to-data", "data:,package"}, {"/to-file", "file:///etc/hostname"}};
    for (const auto& [path, location] : cases) {
        routes_json_.push_back({{"path", path}, {"redirect", location}});
    }
    test::write_file(routes_, routes_json_.dump());

    for (const auto& [path, location] : cases) {
        Progress progress;
        const auto package = download(release_at(path), progress);
        ASSERT_FALSE(package.has_value()) << path;
        ASSERT_EQ(package.error().kind(), UpdateErrorKind::http_client) << path;
        // The error names the refused target exactly as the route gave it.
        EXPECT_EQ(describe_update_error(package.error()),
                  "error following redirect for url (" + location + ")");
        EXPECT_TRUE(progress.chunk_lengths.empty()) << path;
    }
}

TEST_F(Download, RefusesHostNamesUncheckedWhileCertificatesAreChecked) {
    auto record = release_at("/files/package.bin");
    // Turning off hostname checks while certificates are still checked is refused as a builder
    // error.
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
    const std::string dead_proxy = "http://127.0.0.1:9";
    // All proxy variables are cleared, so the first download goes only through the release's
    // proxy.
    unsetenv("NO_PROXY");
    unsetenv("no_proxy");
    unsetenv("HTTPS_PROXY");
    unsetenv("https_proxy");
    unsetenv("ALL_PROXY");
    unsetenv("all_proxy");

    auto through_release_proxy = release_at("/files/package.bin");
    // Pointing the release at the dead proxy makes the transfer fail.
    through_release_proxy.proxy = *url::parse_url(dead_proxy);
    Progress progress;
    const auto refused = download(through_release_proxy, progress);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), UpdateErrorKind::http_client);

    // The environment's HTTPS_PROXY alone also makes it fail.
    setenv("HTTPS_PROXY", dead_proxy.c_str(), 1);
    const auto refused_by_environment = download(release_at("/files/package.bin"), progress);
    ASSERT_FALSE(refused_by_environment.has_value());
    EXPECT_EQ(refused_by_environment.error().kind(), UpdateErrorKind::http_client);

    auto without_proxy = release_at("/files/package.bin");
    without_proxy.proxy = *url::parse_url(dead_proxy);
    // no_proxy turns off both the release's proxy and HTTPS_PROXY, which is still set, so the
    // download reaches the server directly.
    without_proxy.no_proxy = true;
    EXPECT_TRUE(download(without_proxy, progress).has_value());
    // Cleared again so later tests are not sent through the dead proxy.
    unsetenv("HTTPS_PROXY");
}

} // namespace
} // namespace zelvo::update
