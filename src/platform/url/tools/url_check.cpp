// Checks at configure time that a built-in URL parses: exit status 0 when argv[1] is a URL,
// 1 with the parser's failure text on the standard error stream when it is not.
#include "platform/url/url.hpp"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view usage_text = "usage: url_check <url>";
constexpr int exit_not_a_url = 1;
constexpr int exit_usage = 2;

void print_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        print_line(usage_text);
        return exit_usage;
    }
    const auto url = zelvo::url::parse_url(argv[1]);
    if (!url) {
        print_line(zelvo::url::describe_parse_error(url.error()));
        return exit_not_a_url;
    }
    return 0;
}
