/*
 * Checks that a download answered with 304 and a Location header follows that location. When the
 * follow-up fails, the download fails with a request error naming the followed URL, not with a
 * status error. One HTTPS release server is started from a JSON route table written to a temporary
 * folder, and each case downloads through one route.
 */
#include "support/release_server_process.hpp"
#include "support/sample_release_record.hpp"
#include "update/download/update_download.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

// A download answered 304 with a Location follows it; a follow-up that fails is the download's
// failure, not a status outside 200-299.
TEST(DownloadFollowUpTest, FailedFollowUpOfANotModifiedAnswerIsAClientFailure) {
    const test::TemporaryFolder folder;
    // The port is taken from test::unused_port, so connecting to this URL fails.
    const std::string unreachable =
        "https://127.0.0.1:" + std::to_string(test::unused_port()) + "/package.bin";
    nlohmann::json routes = nlohmann::json::array();
    routes.push_back({{"path", "/to-unreachable"}, {"status", 304}, {"redirect", unreachable}});
    routes.push_back({{"path", "/to-garbage"}, {"status", 304}, {"redirect", "/garbage"}});
    // "/garbage" answers with raw text that is not an HTTP response, so the second follow-up fails
    // while reading the response.
    routes.push_back({{"path", "/garbage"}, {"raw", "garbage"}});
    test::write_file(folder.path() / "routes.json", routes.dump());
    const test::ReleaseServer server(test::https_server_arguments(folder.path() / "routes.json",
                                                                  folder.path() / "requests.log"));

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/to-unreachable", unreachable}, {"/to-garbage", server.https_url("/garbage")}};
    for (const auto& [target, asked_last] : cases) {
        ReleaseRecord record = test::sample_release_record();
        record.download_url = url::parse_url(server.https_url(target)).value();
        // Both callbacks do nothing; only the returned result is checked.
        const auto package = download_update(
            record, [](std::size_t, std::optional<std::uint64_t>) {}, [] {});
        ASSERT_FALSE(package.has_value()) << target;
        EXPECT_EQ(describe_update_error(package.error()),
                  "error sending request for url (" + asked_last + ")");
    }
}

} // namespace
} // namespace zelvo::update
