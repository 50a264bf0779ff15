#pragma once

// What every harness uses: the input as text, and the one way to report a broken property (a
// line on the standard error stream, then abort, which both the fuzzer and the replay driver
// take as a failing input).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string_view>

namespace zelvo::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds, const char* property,
                    std::source_location where = std::source_location::current()) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "%s:%u: property broken: %s\n", where.file_name(),
                 static_cast<unsigned>(where.line()), property);
    std::abort();
}

} // namespace zelvo::fuzz
