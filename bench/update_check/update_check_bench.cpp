// Median time of one update check (fresh client, TLS handshake, manifest read) against a local
// HTTPS release server, next to the curl tool fetching the same manifest with the same trust.
// Usage: update_check_bench [rounds]

#include "build_config.hpp"
#include "platform/http/http_client.hpp"
#include "platform/http/trust_bundle.hpp"
#include "support/release_server_process.hpp"
#include "update/check/poll_update_check.hpp"
#include "update/update_request.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <functional>

namespace {

using namespace zelvo;
using Clock = std::chrono::steady_clock;

// The route list for the test release server: one path whose JSON body is the manifest that both
// the update check and curl fetch.
constexpr std::string_view routes = R"([{"path": "/latest-linux.json", "json": {
  "version": "1.3.0", "notes": "Faster listings and a new message centre.",
  "pub_date": "2024-05-01T12:30:00Z", "platforms": {
    "linux-x86_64": {"url": "https://downloads.example/zelvo-1.3.0.zip",
      "signature": "dW50cnVzdGVkIGNvbW1lbnQ6IHNpZ25hdHVyZSBmcm9tIG1pbmlzaWduIHNlY3JldCBrZXkK"},
    "windows-x86_64": {"url": "https://downloads.example/zelvo-1.3.0-setup.exe",
      "signature": "dW50cnVzdGVkIGNvbW1lbnQ6IHNpZ25hdHVyZSBmcm9tIG1pbmlzaWduIHNlY3JldCBrZXkK"}}}}])";

// Takes the samples by value, sorts the copy and returns the middle value, or the mean of the two
// middle values for an even count. For example, {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 +
// 3) / 2 = 2.5.
double median_ms(std::vector<double> samples) {
    std::ranges::sort(samples);
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// Times one call on the steady clock in milliseconds. A failed run throws, so a bad round ends the
// program instead of entering the samples.
double time_once(const std::function<bool()>& run) {
    const auto start = Clock::now();
    if (!run()) {
        throw std::runtime_error("a round failed");
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The command is copied because posix_spawnp takes mutable char* arguments. The argument array
// ends in a null pointer, as the exec family requires. posix_spawnp looks curl up on PATH.
bool run_curl(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    std::vector<std::string> parts = command;
    for (auto& part : parts) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A round succeeds only when curl exited normally with status 0. With --fail, an HTTP error
    // status also gives a non-zero exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // The round count comes from the first argument, or 200 without one; std::stoi throws on text
    // that is not a number.
    const int rounds = argc > 1 ? std::stoi(argv[1]) : 200;
    constexpr int warm_up_rounds = 5;

    test::TemporaryFolder folder;
    const auto routes_path = folder.path() / "routes.json";
    test::write_file(routes_path, routes);
    test::ReleaseServer server(test::https_server_arguments(routes_path, "/dev/null"));
    // The checker's endpoint keeps the {{target}} placeholder, while curl below requests
    // /latest-linux.json directly, the only route the server has.
    const std::string manifest_url = server.https_url("/latest-{{target}}.json");

    update::UpdateChecker checker;
    checker.endpoints.push_back(url::parse_url(manifest_url).value());
    // The checker claims version 1.2.1 and the manifest offers 1.3.0, so a working check finds an
    // update.
    checker.current_version = SemanticVersion{1, 2, 1, "", ""};
    checker.arch = "x86_64";
    checker.os_name = "linux";
    const auto check = [&checker] {
        const auto result = update::poll_update_check(checker);
        // A round counts as a success only when the poll succeeded and found an update. A result
        // without an update makes time_once throw.
        return result && result->has_value();
    };

    // curl trusts exactly what the updater trusts: the same authority file and folder.
    const auto bundle =
        http::choose_trust_bundle(build_config::extra_ca_file, http::system_authorities());
    if (!bundle) {
        fmt::print(stderr, "the build's trust bundle cannot be read\n");
        return 1;
    }
    // Output is discarded. The user agent comes from updater_product_token, and --show-error still
    // reports failures while --silent hides the progress meter.
    std::vector<std::string> curl = {"curl",         "--silent",
                                     "--show-error", "--fail",
                                     "--output",     "/dev/null",
                                     "--header",     "Accept: application/json",
                                     "--user-agent", update::updater_product_token()};
    if (bundle->authority_file) {
        curl.insert(curl.end(), {"--cacert", *bundle->authority_file});
    }
    if (bundle->authority_folder) {
        curl.insert(curl.end(), {"--capath", *bundle->authority_folder});
    }
    curl.push_back(server.https_url("/latest-linux.json"));
    const auto fetch_with_curl = [&curl] { return run_curl(curl); };

    // Warm-up rounds run through time_once but their times are dropped, so first-run costs stay
    // out of the medians. A failure here still ends the program.
    for (int i = 0; i < warm_up_rounds; ++i) {
        time_once(check);
        time_once(fetch_with_curl);
    }
    // Rounds alternate between the two, so a change in machine load hits both alike.
    std::vector<double> check_samples;
    std::vector<double> curl_samples;
    for (int i = 0; i < rounds; ++i) {
        check_samples.push_back(time_once(check));
        curl_samples.push_back(time_once(fetch_with_curl));
    }
    const double check_ms = median_ms(check_samples);
    const double curl_ms = median_ms(curl_samples);

    fmt::print("rounds: {}\n", rounds);
    fmt::print("update check (fresh client, TLS, manifest read): median {:.3f} ms\n", check_ms);
    fmt::print("curl tool, same manifest and trust:              median {:.3f} ms\n", curl_ms);
    // A ratio above 1 means the update check took longer than curl.
    fmt::print("ratio check / curl: {:.3f}\n", check_ms / curl_ms);
    return 0;
}
