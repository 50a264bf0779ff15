#include "platform/url/url.hpp"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace zelvo::url {
namespace {

// Parsing never crashes; a URL that parses is ASCII and parses again to the same href.
void expect_sound(std::string_view input, const Url* base = nullptr) {
    const auto url = parse_url(input, base);
    if (!url) {
        return;
    }
    for (char c : url->href()) {
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << url->href();
    }
    const auto again = parse_url(url->href());
    ASSERT_TRUE(again.has_value()) << url->href();
    EXPECT_EQ(again->href(), url->href());
}

TEST(ParseUrlRobustness, ReadsIllFormedUtf8AsReplacementCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://x/\xFF", "/%EF%BF%BD"},
        {"https://x/\xC3", "/%EF%BF%BD"},
        {"https://x/\xC0\xAF", "/%EF%BF%BD%EF%BF%BD"},
        {"https://x/\xE0\x80", "/%EF%BF%BD%EF%BF%BD"},
        {"https://x/\xED\xA0\x80", "/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"https://x/\xF0\x9F\x98", "/%EF%BF%BD"},
        {"https://x/\xF0\x9F\x98z", "/%EF%BF%BDz"},
        {"https://x/\xF4\x90\x80\x80", "/%EF%BF%BD%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"https://x/\xE2\x82\xAC", "/%E2%82%AC"},
    };
    for (const auto& [input, pathname] : cases) {
        const auto url = parse_url(input);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->pathname(), pathname);
    }
    EXPECT_EQ(parse_url("https://\xFF.example/").error(),
              ParseError::invalid_international_domain_name);
}

TEST(ParseUrlRobustness, SurvivesRandomBytes) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(0, 64);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto base = parse_url("https://example.com/a/b?c#d");
    ASSERT_TRUE(base.has_value());
    for (int round = 0; round < 20000; ++round) {
        std::string input(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : input) {
            c = static_cast<char>(byte(random));
        }
        expect_sound(input);
        expect_sound(input, &*base);
        expect_sound("https://" + input);
        expect_sound("sc://" + input);
        expect_sound("file:" + input);
    }
}

TEST(ParseUrlRobustness, SurvivesInputBuiltFromDelimiters) {
    constexpr std::array<std::string_view, 26> pieces = {
        "/",  "\\",    ":",     "@",   "?",  "#", "[",        "]",   ".",
        "..", "%",     "%2e",   "%2E", "0x", "1", "255",      "::",  "C|",
        "C:", "file:", "http:", "sc:", "\t", " ", "\xC3\xA9", "xn--"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 24);
    const auto file_base = parse_url("file:///C:/dir/file");
    const auto opaque_base = parse_url("sc:opaque");
    ASSERT_TRUE(file_base && opaque_base);
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        for (int i = count(random); i > 0; --i) {
            input += pieces[pick(random)];
        }
        expect_sound(input);
        expect_sound(input, &*file_base);
        expect_sound(input, &*opaque_base);
    }
}

TEST(ParseUrlRobustness, SurvivesHostsBuiltFromInternationalPieces) {
    constexpr std::array<std::string_view, 24> pieces = {
        ".",
        "-",
        "1",
        "a",
        "xn--",
        "xn--zca",
        "%",
        "%C3%9F",
        "\xC3\x9F",         // U+00DF sharp s
        "\xE1\xBA\x9E",     // U+1E9E capital sharp s
        "\xE2\x80\x8C",     // U+200C zero width non-joiner
        "\xE2\x80\x8D",     // U+200D zero width joiner
        "\xC2\xAD",         // U+00AD soft hyphen
        "\xCC\x81",         // U+0301 combining acute accent
        "\xE0\xA5\x8D",     // U+094D Devanagari virama
        "\xD7\x90",         // U+05D0 Hebrew alef
        "\xD9\x8A",         // U+064A Arabic yeh
        "\xD9\xA1",         // U+0661 Arabic-Indic digit one
        "\xE3\x80\x82",     // U+3002 ideographic full stop
        "\xEF\xBC\x8E",     // U+FF0E fullwidth full stop
        "\xF0\x9F\x92\xA9", // U+1F4A9 emoji
        "\xE1\x82\xA0",     // U+10A0 Georgian capital an
        "\xE3\x85\xA4",     // U+3164 Hangul filler
        "\xEF\xB7\xBA",     // U+FDFA, maps to 18 code points
    };
    std::mt19937 random(46);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 16);
    for (int round = 0; round < 20000; ++round) {
        std::string host;
        for (int i = count(random); i > 0; --i) {
            host += pieces[pick(random)];
        }
        expect_sound("https://" + host + "/");
        expect_sound("file://" + host + "/");
    }
}

TEST(ParseUrlRobustness, HandlesLongRuns) {
    const std::string run(100000, '/');
    expect_sound("https://x" + run);
    expect_sound("file:" + run);
    expect_sound("https://" + std::string(100000, 'a') + "/");
    std::string umlauts;
    std::string umlaut_labels;
    for (int i = 0; i < 50000; ++i) {
        umlauts += "\xC3\xA4";
        umlaut_labels += "\xC3\xA4.";
    }
    expect_sound("https://" + umlauts + "/");
    expect_sound("https://" + umlaut_labels + "/");
    expect_sound("https://x:" + std::string(100000, '0') + "8/");
    std::string dots;
    for (int i = 0; i < 20000; ++i) {
        dots += "../";
    }
    expect_sound("https://x/" + dots);
    expect_sound("http://[" + std::string(10000, ':') + "]/");
    expect_sound("http://" + std::string(10000, '.') + "1/");
}

TEST(ParseUrlRobustness, RefusesInputOver4GiB) {
    const std::size_t size = std::size_t{1} << 32 | 1;
    void* pages =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    const auto result = parse_url(std::string_view(static_cast<const char*>(pages), size));
    munmap(pages, size);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), ParseError::overflow);
}

} // namespace
} // namespace zelvo::url
