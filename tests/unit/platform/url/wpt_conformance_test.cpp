/*
 * Runs the URL parser against two JSON fixtures of conformance cases and counts how many pass. For
 * urltestdata, parse_case resolves the optional base before the input, compare lists every field
 * that differs, and judge tallies the case and turns each mismatch into a non-fatal gtest failure.
 * For toascii, each input is placed as the host of an https address and the parsed host is
 * checked. String entries in both fixtures are skipped. Each test prints its tally and expects a
 * minimum case count, so an empty or truncated fixture still fails.
 */
#include "json_fixture.hpp"
#include "platform/url/url.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace zelvo::url {
namespace {

using test::load_json_fixture;

// Running counts for one fixture; judge bumps total before passed, so passed never exceeds total.
struct Tally {
    int passed = 0;
    int total = 0;
};

void report(std::string_view name, const Tally& tally) {
    std::cout << fmt::format("{}: {}/{} passed\n", name, tally.passed, tally.total);
}

// The mismatches between a parse result and an urltestdata case, one line each.
std::vector<std::string> compare(const nlohmann::json& test,
                                 const std::expected<Url, ParseError>& result) {
    std::vector<std::string> mismatches;
    // A case without a "failure" key expects a successful parse.
    const bool expect_failure = test.value("failure", false);
    if (expect_failure || !result) {
        // When either side failed, the case passes only if both failed, and no fields are
        // compared; a failure expected but a URL parsed, or the reverse, gives one mismatch.
        if (expect_failure != !result) {
            mismatches.push_back(
                expect_failure
                    ? fmt::format("parsed as {}", result->href())
                    : fmt::format("failed with \"{}\"", describe_parse_error(result.error())));
        }
        return mismatches;
    }
    const Url& url = *result;
    // Each fixture key is paired with the accessor that supplies it; "host" is checked against
    // host_and_port and "port" against port_text.
    const std::vector<std::pair<std::string_view, std::string_view>> fields = {
        {"href", url.href()},         {"protocol", url.protocol()},  {"username", url.username()},
        {"password", url.password()}, {"host", url.host_and_port()}, {"hostname", url.hostname()},
        {"port", url.port_text()},    {"pathname", url.pathname()},  {"search", url.search()},
        {"hash", url.hash()},
    };
    for (const auto& [name, actual] : fields) {
        // test.at throws if a success case lacks one of these keys, whereas origin below is
        // optional.
        const std::string expected = test.at(std::string(name)).get<std::string>();
        if (expected != actual) {
            mismatches.push_back(
                fmt::format("{}: expected \"{}\", got \"{}\"", name, expected, actual));
        }
    }
    if (test.contains("origin") && test["origin"].get<std::string>() != url.origin()) {
        mismatches.push_back(fmt::format("origin: expected \"{}\", got \"{}\"",
                                         test["origin"].get<std::string>(), url.origin()));
    }
    return mismatches;
}

std::expected<Url, ParseError> parse_case(const nlohmann::json& test) {
    const std::string input = test.at("input").get<std::string>();
    // The "base" key must be present; null means the input is parsed alone.
    if (test.at("base").is_null()) {
        return parse_url(input);
    }
    const auto base = parse_url(test["base"].get<std::string>());
    // A base that fails to parse becomes the case's result, so compare treats it as a failed parse
    // of the input.
    if (!base) {
        return std::unexpected(base.error());
    }
    return parse_url(input, &*base);
}

// Counts a case and reports its mismatches.
void judge(Tally& tally, const std::string& input, const std::vector<std::string>& mismatches) {
    ++tally.total;
    if (mismatches.empty()) {
        ++tally.passed;
        return;
    }
    for (const std::string& mismatch : mismatches) {
        // ADD_FAILURE lets the loop continue, so every mismatch of every case is reported in one
        // run.
        ADD_FAILURE() << "input \"" << input << "\": " << mismatch;
    }
}

TEST(WptConformance, UrlTestData) {
    const nlohmann::json data = load_json_fixture("wpt-url/urltestdata.json");
    Tally tally;
    for (const nlohmann::json& test : data) {
        if (test.is_string()) {
            continue;
        }
        judge(tally, test.at("input").get<std::string>(), compare(test, parse_case(test)));
    }
    report("urltestdata.json", tally);
    // The count guard catches a fixture that loads but holds too few cases to mean anything.
    EXPECT_GT(tally.total, 500);
}

TEST(WptConformance, ToAscii) {
    const nlohmann::json data = load_json_fixture("wpt-url/toascii.json");
    Tally tally;
    for (const nlohmann::json& test : data) {
        if (test.is_string()) {
            continue;
        }
        const std::string input = test.at("input").get<std::string>();
        const auto result = parse_url("https://" + input + "/x");
        std::vector<std::string> mismatches;
        // A null output means the host must be refused, so any successful parse is a mismatch.
        if (test.at("output").is_null()) {
            if (result) {
                mismatches.push_back("parsed as " + result->href());
            }
        } else if (!result) {
            mismatches.push_back(
                fmt::format("failed with \"{}\"", describe_parse_error(result.error())));
        } else {
            const std::string output = test["output"].get<std::string>();
            // With no port, host_and_port and hostname must both equal the output, the path must
            // stay "/x", and href must reassemble from exactly those parts.
            if (result->host_and_port() != output || result->hostname() != output ||
                result->pathname() != "/x" || result->href() != "https://" + output + "/x") {
                mismatches.push_back(
                    fmt::format("expected host \"{}\", got {}", output, result->href()));
            }
        }
        judge(tally, input, mismatches);
    }
    report("toascii.json", tally);
    EXPECT_GT(tally.total, 40);
}

} // namespace
} // namespace zelvo::url
