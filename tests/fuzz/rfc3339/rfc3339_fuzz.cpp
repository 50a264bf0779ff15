// The RFC 3339 reader on any text. Property: an accepted date-time, written back in the
// canonical form (nine fraction digits, a numeric offset), reads back equal, so every field is
// in its range; a failure has its text.

#include "harness_support.hpp"
#include "update/check/rfc3339.hpp"

#include <cstdlib>
#include <fmt/format.h>

using zelvo::fuzz::require;

namespace {

std::string canonical_text(const zelvo::update::DateTime& time) {
    const char sign = time.offset_minutes < 0 ? '-' : '+';
    const int offset = std::abs(time.offset_minutes);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:09}{}{:02}:{:02}", time.year,
                       time.month, time.day, time.hour, time.minute, time.second, time.nanosecond,
                       sign, offset / 60, offset % 60);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto time = zelvo::update::parse_rfc3339(zelvo::fuzz::as_text(data, size));
    if (!time) {
        require(!time.error().description.empty(), "a failure has its text");
        return 0;
    }
    const auto reread = zelvo::update::parse_rfc3339(canonical_text(*time));
    require(reread.has_value() && *reread == *time, "the canonical form reads back equal");
    return 0;
}
