#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zelvo::update {

// A date and time of RFC 3339 ("2024-05-01T12:30:00Z", "2024-05-01t12:30:00.25+02:00").
struct DateTime {
    std::int32_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0; // 60 for a leap second
    std::uint32_t nanosecond = 0;
    std::int32_t offset_minutes = 0; // east of UTC
    bool operator==(const DateTime&) const = default;
};

// The parser's description of why a text is not an RFC 3339 date-time.
struct DateTimeError {
    std::string description;
};

std::expected<DateTime, DateTimeError> parse_rfc3339(std::string_view text);

} // namespace zelvo::update
