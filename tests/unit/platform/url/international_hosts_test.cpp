#include "json_fixture.hpp"
#include "platform/url/url.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace zelvo::url {
namespace {

// Addresses with international hosts, each with the href or the failure that the URL Standard's
// reference implementation gives it (tests/fixtures/international-hosts/make-table.js).
TEST(InternationalHosts, ParseAsTheReferenceImplementation) {
    const nlohmann::json table = test::load_json_fixture("international-hosts/table.json");
    const nlohmann::json& cases = table.at("cases");
    for (const nlohmann::json& test : cases) {
        const std::string input = test.at("input").get<std::string>();
        const auto url = parse_url(input);
        if (test.value("failure", false)) {
            EXPECT_FALSE(url.has_value()) << "input \"" << input << "\" parsed as " << url->href();
            continue;
        }
        if (!url) {
            ADD_FAILURE() << fmt::format("input \"{}\" failed with \"{}\"", input,
                                         describe_parse_error(url.error()));
            continue;
        }
        EXPECT_EQ(url->href(), test.at("href").get<std::string>()) << "input \"" << input << "\"";
    }
    EXPECT_GT(cases.size(), 100U);
}

} // namespace
} // namespace zelvo::url
