#include "json_fixture.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace zelvo::test {
namespace {

constexpr std::string_view replacement_escape = "\\uFFFD";

// The code unit of a "\uXXXX" escape at `at`, if there is one.
std::optional<unsigned> escape_at(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        value *= 16;
        if (c >= '0' && c <= '9') {
            value += static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value += static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value += static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

bool is_high_surrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string replace_lone_surrogates(std::string_view json_text) {
    std::string out;
    out.reserve(json_text.size());
    for (std::size_t at = 0; at < json_text.size();) {
        if (json_text[at] != '\\') {
            out.push_back(json_text[at++]);
            continue;
        }
        const std::optional<unsigned> unit = escape_at(json_text, at);
        if (!unit) {
            out.append(json_text.substr(at, 2));
            at += 2;
            continue;
        }
        if (is_high_surrogate(*unit)) {
            const std::optional<unsigned> next = escape_at(json_text, at + 6);
            if (next && is_low_surrogate(*next)) {
                out.append(json_text.substr(at, 12));
                at += 12;
                continue;
            }
        }
        if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) {
            out.append(replacement_escape);
        } else {
            out.append(json_text.substr(at, 6));
        }
        at += 6;
    }
    return out;
}

nlohmann::json load_json_fixture(std::string_view relative_path) {
    const std::string path = std::string(ZELVO_TESTDATA_DIR "/") + std::string(relative_path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(replace_lone_surrogates(text.str()));
}

} // namespace zelvo::test
