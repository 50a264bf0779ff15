#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zelvo::test {

// Reads a JSON file under tests/fixtures, e.g. "wpt-url/urltestdata.json". Lone UTF-16
// surrogate escapes, which the web-platform-tests data feeds to a JavaScript USVString and so
// arrive as U+FFFD, are read as U+FFFD.
nlohmann::json load_json_fixture(std::string_view relative_path);

// The JSON text with every "\uD8xx" to "\uDFxx" escape that is not part of a pair replaced
// by "\uFFFD".
std::string replace_lone_surrogates(std::string_view json_text);

} // namespace zelvo::test
