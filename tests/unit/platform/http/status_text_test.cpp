#include "platform/http/status_text.hpp"

#include <gtest/gtest.h>

namespace zelvo::http {
namespace {

struct StatusCase {
    std::uint16_t status;
    std::string_view text;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.text; }
};

class StatusTextTest : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTest, CodeBlankPhrase) {
    EXPECT_EQ(status_text(GetParam().status), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Phrases, StatusTextTest,
                         testing::Values(StatusCase{300, "300 Multiple Choices"},
                                         StatusCase{304, "304 Not Modified"},
                                         StatusCase{308, "308 Permanent Redirect"},
                                         StatusCase{404, "404 Not Found"},
                                         StatusCase{418, "418 I'm a teapot"},
                                         StatusCase{431, "431 Request Header Fields Too Large"},
                                         StatusCase{451, "451 Unavailable For Legal Reasons"},
                                         StatusCase{503, "503 Service Unavailable"},
                                         StatusCase{511, "511 Network Authentication Required"},
                                         StatusCase{306, "306 <unknown status code>"},
                                         StatusCase{419, "419 <unknown status code>"},
                                         StatusCase{509, "509 <unknown status code>"},
                                         StatusCase{599, "599 <unknown status code>"}));

TEST(ReasonPhraseTest, EveryListedCodeHasAPhraseAndNoOther) {
    constexpr std::uint16_t listed[] = {300, 301, 302, 303, 304, 305, 307, 308, 400, 401, 402, 403,
                                        404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415,
                                        416, 417, 418, 421, 422, 423, 424, 425, 426, 428, 429, 431,
                                        451, 500, 501, 502, 503, 504, 505, 506, 507, 508, 510, 511};
    std::size_t with_phrase = 0;
    for (std::uint16_t code = 300; code < 600; ++code) {
        with_phrase += reason_phrase(code).has_value();
    }
    EXPECT_EQ(with_phrase, std::size(listed));
    for (const auto code : listed) {
        EXPECT_TRUE(reason_phrase(code)) << code;
    }
}

} // namespace
} // namespace zelvo::http
