#include "config/wildcard.hpp"

#include <cstddef>

namespace zelvo {

bool wildcard_match(std::string_view pattern, std::string_view text) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = none;   // position of the last "*" seen in the pattern
    std::size_t resume = none; // where the text resumes when that "*" takes one more byte
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t]) &&
            pattern[p] != '*') {
            ++p;
            ++t;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
            continue;
        }
        if (star == none) {
            return false;
        }
        p = star + 1;
        t = ++resume;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace zelvo
