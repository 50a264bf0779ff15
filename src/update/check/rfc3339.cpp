/*
 * Parses an RFC 3339 date-time into a DateTime, or fails with a message naming the part that went
 * wrong. A Reader walks the text once, left to right, reading fixed-width numbers, separators and
 * an optional fraction. parse_rfc3339 drives it through year, month, day, time, fraction and
 * offset in that order, range-checking each number as soon as it is read. The offset is read by
 * read_offset, and any text left after it is an error.
 */
#include "update/check/rfc3339.hpp"

#include <fmt/format.h>

namespace zelvo::update {
namespace {

constexpr std::string_view digits_template = "expected {} digits for the {}";
constexpr std::string_view separator_template = "expected '{}' after the {}";
constexpr std::string_view range_template = "the {} is out of range";
constexpr std::string_view fraction_text = "expected at least one digit after the decimal point";
constexpr std::string_view offset_text = "expected 'Z' or a numeric offset after the time";
constexpr std::string_view time_separator_text = "expected 'T' between the date and the time";
constexpr std::string_view trailing_text = "unexpected characters after the date-time";

constexpr std::string_view year_part = "year";
constexpr std::string_view month_part = "month";
constexpr std::string_view day_part = "day";
constexpr std::string_view hour_part = "hour";
constexpr std::string_view minute_part = "minute";
constexpr std::string_view second_part = "second";
constexpr std::string_view offset_hour_part = "offset hour";
constexpr std::string_view offset_minute_part = "offset minute";

// A fraction is kept to this many digits so that it counts nanoseconds.
constexpr std::uint32_t nanosecond_digits = 9;

// Reads the text from left to right; each step fails with its own description.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Reads exactly count digits, so a four-digit year is at most 9999 and value cannot overflow.
    // Running out of text or meeting a non-digit fails with the count and the part named in the
    // message.
    std::expected<std::uint32_t, DateTimeError> number(std::size_t count, std::string_view what) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (at_end() || !is_digit(text_[position_])) {
                return fail(fmt::format(digits_template, count, what));
            }
            value = value * 10 + static_cast<std::uint32_t>(text_[position_++] - '0');
        }
        return value;
    }

    std::expected<void, DateTimeError> separator(char expected, std::string_view after) {
        if (at_end() || text_[position_] != expected) {
            return fail(fmt::format(separator_template, expected, after));
        }
        ++position_;
        return {};
    }

    bool take_any(std::string_view choices) {
        if (at_end() || choices.find(text_[position_]) == std::string_view::npos) {
            return false;
        }
        ++position_;
        return true;
    }

    // Gives '\0' at the end so a caller can look ahead without a bounds check.
    char peek() const { return at_end() ? '\0' : text_[position_]; }
    bool at_end() const { return position_ == text_.size(); }

    // Fractional digits scaled to nanoseconds; digits past the ninth are read and dropped.
    std::expected<std::uint32_t, DateTimeError> fraction() {
        std::uint32_t value = 0;
        std::uint32_t read = 0;
        while (!at_end() && is_digit(text_[position_])) {
            if (read < nanosecond_digits) {
                value = value * 10 + static_cast<std::uint32_t>(text_[position_] - '0');
            }
            ++read;
            ++position_;
        }
        // A decimal point with no digit after it is refused.
        if (read == 0) {
            return fail(fraction_text);
        }
        // Example: ".25" reads 25 from two digits, then multiplies by ten seven times to
        // 250000000. ".1234567891" keeps 123456789 and drops the tenth digit without rounding.
        for (; read < nanosecond_digits; ++read) {
            value *= 10;
        }
        return value;
    }

    static std::unexpected<DateTimeError> fail(std::string_view description) {
        return std::unexpected(DateTimeError{std::string(description)});
    }

private:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t position_ = 0;
};

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool is_leap_year(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::uint32_t days_in_month(std::int32_t year, std::uint32_t month) {
    constexpr std::uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be in 1 to 12, because it indexes the table directly.
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

std::unexpected<DateTimeError> out_of_range(std::string_view what) {
    return Reader::fail(fmt::format(range_template, what));
}

std::expected<void, DateTimeError> read_offset(Reader& reader, DateTime& result) {
    // 'Z' or 'z' leaves offset_minutes at its zero default.
    if (reader.take_any("Zz")) {
        return {};
    }
    // The sign is looked at before take_any consumes it; at the end of the text peek gives '\0'
    // and take_any fails.
    const char sign = reader.peek();
    if (!reader.take_any("+-")) {
        return Reader::fail(offset_text);
    }
    const auto hours = reader.number(2, offset_hour_part);
    if (!hours) {
        return std::unexpected(hours.error());
    }
    if (*hours > 23) {
        return out_of_range(offset_hour_part);
    }
    if (auto colon = reader.separator(':', offset_hour_part); !colon) {
        return colon;
    }
    const auto minutes = reader.number(2, offset_minute_part);
    if (!minutes) {
        return std::unexpected(minutes.error());
    }
    if (*minutes > 59) {
        return out_of_range(offset_minute_part);
    }
    // Example: "-05:30" gives 5 * 60 + 30 = 330, stored as -330; "-00:00" gives 0, the same as
    // "Z".
    const auto total = static_cast<std::int32_t>(*hours * 60 + *minutes);
    result.offset_minutes = sign == '-' ? -total : total;
    return {};
}

} // namespace

std::expected<DateTime, DateTimeError> parse_rfc3339(std::string_view text) {
    Reader reader(text);
    DateTime result;

    const auto year = reader.number(4, year_part);
    if (!year) {
        return std::unexpected(year.error());
    }
    if (auto dash = reader.separator('-', year_part); !dash) {
        return std::unexpected(dash.error());
    }
    const auto month = reader.number(2, month_part);
    if (!month) {
        return std::unexpected(month.error());
    }
    if (*month < 1 || *month > 12) {
        return out_of_range(month_part);
    }
    if (auto dash = reader.separator('-', month_part); !dash) {
        return std::unexpected(dash.error());
    }
    const auto day = reader.number(2, day_part);
    if (!day) {
        return std::unexpected(day.error());
    }
    // The year is stored before the day test because days_in_month needs it: 2023-02-29 is out of
    // range, 2024-02-29 is not.
    result.year = static_cast<std::int32_t>(*year);
    if (*day < 1 || *day > days_in_month(result.year, *month)) {
        return out_of_range(day_part);
    }
    // Only 'T' or 't' may separate date and time; a space is refused.
    if (!reader.take_any("Tt")) {
        return Reader::fail(time_separator_text);
    }
    const auto hour = reader.number(2, hour_part);
    if (!hour) {
        return std::unexpected(hour.error());
    }
    if (*hour > 23) {
        return out_of_range(hour_part);
    }
    if (auto colon = reader.separator(':', hour_part); !colon) {
        return std::unexpected(colon.error());
    }
    const auto minute = reader.number(2, minute_part);
    if (!minute) {
        return std::unexpected(minute.error());
    }
    if (*minute > 59) {
        return out_of_range(minute_part);
    }
    if (auto colon = reader.separator(':', minute_part); !colon) {
        return std::unexpected(colon.error());
    }
    const auto second = reader.number(2, second_part);
    if (!second) {
        return std::unexpected(second.error());
    }
    // A leap second can only be the last second of a minute.
    if (*second > 60 || (*second == 60 && *minute != 59)) {
        return out_of_range(second_part);
    }
    // The fraction is optional; without a point, nanosecond stays zero.
    if (reader.take_any(".")) {
        const auto fraction = reader.fraction();
        if (!fraction) {
            return std::unexpected(fraction.error());
        }
        result.nanosecond = *fraction;
    }
    if (auto offset = read_offset(reader, result); !offset) {
        return std::unexpected(offset.error());
    }
    // Text after a valid offset is still refused, so "2024-05-01T12:30:00Z " fails.
    if (!reader.at_end()) {
        return Reader::fail(trailing_text);
    }
    // The date and time fields are set only once every check has passed; nanosecond and offset
    // were written earlier, but result is dropped on any failure.
    result.month = static_cast<std::uint8_t>(*month);
    result.day = static_cast<std::uint8_t>(*day);
    result.hour = static_cast<std::uint8_t>(*hour);
    result.minute = static_cast<std::uint8_t>(*minute);
    result.second = static_cast<std::uint8_t>(*second);
    return result;
}

} // namespace zelvo::update
