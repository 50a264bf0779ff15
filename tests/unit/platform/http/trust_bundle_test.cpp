#include "build_config.hpp"
#include "platform/http/curl_library.hpp"
#include "platform/http/http_client.hpp"
#include "platform/http/trust_bundle.hpp"
#include "support/release_server_process.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace zelvo::http {
namespace {

using test::fixture_file;
using test::ReleaseServer;
using test::TemporaryFolder;

constexpr std::string_view routes = R"([{"path": "/m", "status": 204}])";

void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::size_t count_hashed_entries(const std::filesystem::path& folder) {
    static const std::regex hashed_name("[0-9a-f]{8}\\.[0-9]+");
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += std::regex_match(entry.path().filename().string(), hashed_name) ? 1 : 0;
    }
    return count;
}

std::size_t count_certificates(const std::filesystem::path& file) {
    std::ifstream bundle(file);
    std::size_t count = 0;
    for (std::string line; std::getline(bundle, line);) {
        count += line == "-----BEGIN CERTIFICATE-----" ? 1 : 0;
    }
    return count;
}

TEST(ChooseTrustBundleTest, SystemFolderInPlaceOfTheBundleFileAndTheExtraFileBesideIt) {
    const std::string extra = fixture_file("ca.pem").string();
    const SystemAuthorities both{"/system/certs", "/system/bundle.pem"};
    const SystemAuthorities file_only{std::nullopt, "/system/bundle.pem"};
    struct Case {
        std::string extra;
        SystemAuthorities system;
        std::expected<TrustBundle, TrustBundleError> chosen;
    };
    const Case cases[] = {
        {"", both, TrustBundle{std::nullopt, "/system/certs"}},
        {"", file_only, TrustBundle{"/system/bundle.pem", std::nullopt}},
        {extra, both, TrustBundle{extra, "/system/certs"}},
        {extra, file_only, std::unexpected(TrustBundleError::no_system_folder)},
        {"/nonexistent/ca.pem", both, std::unexpected(TrustBundleError::extra_file_unreadable)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_trust_bundle(c.extra, c.system), c.chosen)
            << c.extra << " with folder " << c.system.folder.value_or("(none)");
    }
}

// The test build trusts its extra authority besides the system store, not instead of it. The
// system store is the TLS layer's folder, which holds every certificate of the system bundle.
TEST(BuildTrustBundleTest, ExtraAuthorityAndTheSystemFolder) {
    ASSERT_STRNE(build_config::extra_ca_file, "");
    const auto system = system_authorities();
    ASSERT_TRUE(system.folder);
    ASSERT_TRUE(system.file);
    const auto bundle = choose_trust_bundle(build_config::extra_ca_file, system);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(*bundle, (TrustBundle{build_config::extra_ca_file, system.folder}));
    EXPECT_GT(count_certificates(*system.file), 0U);
    EXPECT_EQ(count_hashed_entries(*system.folder), count_certificates(*system.file));
}

// Two HTTPS servers: one certified by the test authority, one with a certificate of its own.
class TrustedPeerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        shared_ = new Shared();
        const auto& folder = shared_->folder.path();
        std::filesystem::create_directory(folder / "hashed");
        std::filesystem::create_directory(folder / "empty");
        std::filesystem::copy_file(fixture_file("ca.pem"), folder / "hashed" / "ca.pem");
        run("openssl rehash " + (folder / "hashed").string());
        run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            (folder / "own.key").string() + " -out " + (folder / "own.pem").string() +
            " 2>/dev/null");
        test::write_file(folder / "routes.json", routes);
        shared_->certified.emplace(
            test::https_server_arguments(folder / "routes.json", folder / "certified.log"));
        shared_->self_made.emplace(std::vector<std::string>{
            "--cert", (folder / "own.pem").string(), "--key", (folder / "own.key").string(),
            "--routes", (folder / "routes.json").string()});
    }
    static void TearDownTestSuite() { delete shared_; }

    struct Shared {
        TemporaryFolder folder;
        std::optional<ReleaseServer> certified;
        std::optional<ReleaseServer> self_made;
    };

    static std::string folder_of(std::string_view name) {
        return (shared_->folder.path() / name).string();
    }
    static const ReleaseServer& certified() { return *shared_->certified; }
    static const ReleaseServer& self_made() { return *shared_->self_made; }

    static CURLcode fetch(const ReleaseServer& server, const TrustBundle& bundle) {
        const CurlLibrary& curl = *curl_library();
        const std::unique_ptr<CURL, decltype(CurlLibrary::easy_cleanup)> handle(curl.easy_init(),
                                                                                curl.easy_cleanup);
        const std::string url = server.https_url("/m");
        curl.easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
        curl.easy_setopt(handle.get(), CURLOPT_PROXY, "");
        apply_trust_bundle(curl, handle.get(), bundle);
        return curl.easy_perform(handle.get());
    }

private:
    static inline Shared* shared_ = nullptr;
};

TEST_F(TrustedPeerTest, OnlyTheAuthoritiesOfTheBundleAreTrusted) {
    const std::string authority = fixture_file("ca.pem").string();
    const std::string hashed = folder_of("hashed");
    const std::string empty = folder_of("empty");
    const TrustBundle build =
        choose_trust_bundle(build_config::extra_ca_file, system_authorities()).value();
    struct Case {
        const char* what;
        const ReleaseServer& server;
        TrustBundle bundle;
        CURLcode result;
    };
    const Case cases[] = {
        {"the build's bundle, certified server", certified(), build, CURLE_OK},
        {"the build's bundle, self-made certificate", self_made(), build,
         CURLE_PEER_FAILED_VERIFICATION},
        {"authority file only", certified(), {authority, empty}, CURLE_OK},
        {"authority in a hashed folder", certified(), {std::nullopt, hashed}, CURLE_OK},
        {"authority in neither",
         certified(),
         {std::nullopt, empty},
         CURLE_PEER_FAILED_VERIFICATION},
        {"system folder only",
         certified(),
         {std::nullopt, build.authority_folder},
         CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fetch(c.server, c.bundle), c.result) << c.what;
    }
}

// The client itself: the extra authority of its settings makes the certified server answer; without
// it, and for the self-made certificate, a request fails without response.
TEST_F(TrustedPeerTest, ClientVerifiesAgainstTheAuthoritiesOfItsSettings) {
    const auto get = [](const std::string& extra_authority, const ReleaseServer& server) {
        ClientSettings settings;
        settings.no_proxy = true;
        settings.extra_authority_file = extra_authority;
        const auto client = HttpClient::build(settings);
        EXPECT_TRUE(client);
        return client->get(
            url::parse_url(server.https_url("/m")).value(), {}, 0,
            [](const ResponseHead&) { return false; }, [](std::span<const std::uint8_t>) {});
    };
    const std::string authority = fixture_file("ca.pem").string();
    const auto accepted = get(authority, certified());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 204);
    for (const auto& [extra, server] :
         {std::pair{authority, &self_made()}, std::pair{std::string(), &certified()}}) {
        const auto refused = get(extra, *server);
        ASSERT_FALSE(refused) << extra;
        EXPECT_EQ(refused.error().kind, HttpErrorKind::request) << extra;
    }
}

} // namespace
} // namespace zelvo::http
