/*
 * Parses, prints and orders versions of the form major.minor.patch[-pre-release][+build]. Parsing
 * moves a byte cursor through the text once: three numbers split by dots, then an optional "-"
 * part and an optional "+" part, each read as dot-separated identifiers. Any byte left over is
 * refused. Each failure becomes a VersionError naming the kind, the part being read and, for
 * unexpected characters, the character found there. Ordering compares the numbers, then the
 * pre-release, then the build label, so two versions are equal only when all five fields are.
 */
#include "config/semantic_version.hpp"

#include "platform/text/utf8.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <utility>

namespace zelvo {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

// The UTF-8 character that starts at `at`; a malformed sequence reads as U+FFFD.
char32_t decode_character(std::string_view text, std::size_t at) {
    return next_utf8_character(text, at).character.value_or(replacement_character);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_identifier_character(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view identifier) {
    return !identifier.empty() && std::ranges::all_of(identifier, is_digit);
}

VersionError failure(VersionErrorKind kind, VersionPosition position, char32_t character = 0) {
    return VersionError{.kind = kind, .position = position, .character = character};
}

// A byte cursor over the text. peek reads the raw byte and must only be called when at_end is
// false. character decodes the whole UTF-8 character at the cursor and serves only error reports,
// so a non-ASCII byte fails the ASCII checks but is reported as its code point.
class VersionReader {
public:
    explicit VersionReader(std::string_view text) : text_(text) {}

    bool at_end() const { return at_ == text_.size(); }
    char peek() const { return text_[at_]; }
    char32_t character() const { return decode_character(text_, at_); }
    std::size_t offset() const { return at_; }
    void advance() { ++at_; }
    std::string_view since(std::size_t start) const { return text_.substr(start, at_ - start); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// One of the three numbers: digits without a leading zero, within the unsigned 64-bit range.
std::expected<std::uint64_t, VersionError> read_number(VersionReader& reader,
                                                       VersionPosition position) {
    if (reader.at_end()) {
        return std::unexpected(failure(VersionErrorKind::unexpected_end, position));
    }
    if (!is_digit(reader.peek())) {
        return std::unexpected(
            failure(VersionErrorKind::unexpected_character_inside, position, reader.character()));
    }
    // A number that starts with 0 ends there: "0" and the 0 in "0.1" read as 0, while "01" is
    // refused rather than read as 1.
    if (reader.peek() == '0') {
        reader.advance();
        if (!reader.at_end() && is_digit(reader.peek())) {
            return std::unexpected(failure(VersionErrorKind::leading_zero, position));
        }
        return 0;
    }
    std::uint64_t value = 0;
    while (!reader.at_end() && is_digit(reader.peek())) {
        const auto digit = static_cast<std::uint64_t>(reader.peek() - '0');
        // Checked before multiplying so value * 10 + digit cannot wrap. With value
        // 1844674407370955161, digit 5 passes and gives 18446744073709551615, the largest uint64.
        // Digit 6 fails because (max - 6) / 10 is 1844674407370955160.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::unexpected(failure(VersionErrorKind::overflow, position));
        }
        value = value * 10 + digit;
        reader.advance();
    }
    return value;
}

// The "." that must follow the major and the minor number.
std::expected<void, VersionError> read_dot(VersionReader& reader, VersionPosition position) {
    if (reader.at_end()) {
        return std::unexpected(failure(VersionErrorKind::unexpected_end, position));
    }
    if (reader.peek() != '.') {
        return std::unexpected(
            failure(VersionErrorKind::unexpected_character_after, position, reader.character()));
    }
    reader.advance();
    return {};
}

// Dot-separated identifiers of letters, digits and "-", up to the first other character.
std::expected<std::string, VersionError>
read_identifiers(VersionReader& reader, VersionPosition position, bool leading_zeros_allowed) {
    const std::size_t start = reader.offset();
    while (true) {
        const std::size_t segment_start = reader.offset();
        while (!reader.at_end() && is_identifier_character(reader.peek())) {
            reader.advance();
        }
        const std::string_view segment = reader.since(segment_start);
        // Catches a part with nothing after its sign ("1.2.3-") and a doubled or trailing dot
        // ("a..b", "a."), because the dot is already consumed when the next segment comes up
        // empty.
        if (segment.empty()) {
            return std::unexpected(failure(VersionErrorKind::empty_segment, position));
        }
        // Only all-digit segments are checked, so in a pre-release "01" is refused while "0" and
        // "0a" pass. Build identifiers skip the check.
        if (!leading_zeros_allowed && segment.size() > 1 && segment.front() == '0' &&
            is_numeric(segment)) {
            return std::unexpected(failure(VersionErrorKind::leading_zero, position));
        }
        // Any other byte ends the list without an error; the caller decides whether that byte may
        // follow, such as "+" after a pre-release.
        if (reader.at_end() || reader.peek() != '.') {
            return std::string(reader.since(start));
        }
        reader.advance();
    }
}

// Digit strings without leading zeros: the longer is greater, equal lengths compare by digit.
std::strong_ordering compare_digits(std::string_view a, std::string_view b) {
    // Correct only because leading zeros are absent: "9" is shorter than "10" and so less, without
    // converting digit runs that may exceed uint64.
    if (a.size() != b.size()) {
        return a.size() <=> b.size();
    }
    return a <=> b;
}

std::strong_ordering compare_pre_release_identifiers(std::string_view a, std::string_view b) {
    const bool a_numeric = is_numeric(a);
    const bool b_numeric = is_numeric(b);
    if (a_numeric && b_numeric) {
        return compare_digits(a, b);
    }
    // A numeric identifier is less than one containing a letter or "-", so "1" sorts before
    // "alpha".
    if (a_numeric != b_numeric) {
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Both are non-numeric, so they compare byte by byte; "Z" sorts before "a" because upper-case
    // letters have lower ASCII codes.
    return a <=> b;
}

// Numeric build identifiers compare by value; equal values order by length (fewer zeros first).
std::strong_ordering compare_build_identifiers(std::string_view a, std::string_view b) {
    const bool a_numeric = is_numeric(a);
    const bool b_numeric = is_numeric(b);
    if (a_numeric && b_numeric) {
        // Strips leading zeros so the values compare as digits: "007" becomes "7", and "000"
        // becomes empty, which compare_digits puts below any non-empty value.
        const auto a_value = a.substr(std::min(a.find_first_not_of('0'), a.size()));
        const auto b_value = b.substr(std::min(b.find_first_not_of('0'), b.size()));
        if (const auto by_value = compare_digits(a_value, b_value); by_value != 0) {
            return by_value;
        }
        // Equal values order by length, so "0" sorts before "000" and distinct texts never compare
        // equal.
        return a.size() <=> b.size();
    }
    if (a_numeric != b_numeric) {
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return a <=> b;
}

// Pair by pair from the left; when all shared identifiers are equal, more identifiers is greater.
template <typename CompareIdentifiers>
std::strong_ordering compare_identifier_lists(std::string_view a, std::string_view b,
                                              CompareIdentifiers compare) {
    while (true) {
        const std::size_t a_end = std::min(a.find('.'), a.size());
        const std::size_t b_end = std::min(b.find('.'), b.size());
        if (const auto order = compare(a.substr(0, a_end), b.substr(0, b_end)); order != 0) {
            return order;
        }
        const bool a_more = a_end < a.size();
        const bool b_more = b_end < b.size();
        // Once either list runs out, the shorter one is less; if both end together they are equal.
        // So "alpha" < "alpha.1".
        if (!a_more || !b_more) {
            return a_more <=> b_more;
        }
        a.remove_prefix(a_end + 1);
        b.remove_prefix(b_end + 1);
    }
}

// A release (empty pre-release) is greater than any pre-release of the same numbers.
std::strong_ordering compare_pre_releases(std::string_view a, std::string_view b) {
    // A release has an empty pre-release, so true <=> false makes it greater: 1.0.0 > 1.0.0-rc.1.
    if (a.empty() || b.empty()) {
        return a.empty() <=> b.empty();
    }
    return compare_identifier_lists(a, b, compare_pre_release_identifiers);
}

// No build metadata is less than any.
std::strong_ordering compare_build_labels(std::string_view a, std::string_view b) {
    // The operands are swapped relative to compare_pre_releases: an empty label gives false <=>
    // true, so 1.0.0 < 1.0.0+build.
    if (a.empty() || b.empty()) {
        return b.empty() <=> a.empty();
    }
    return compare_identifier_lists(a, b, compare_build_identifiers);
}

} // namespace

std::expected<SemanticVersion, VersionError> parse_semantic_version(std::string_view text) {
    if (text.empty()) {
        return std::unexpected(failure(VersionErrorKind::empty_text, VersionPosition::major));
    }
    VersionReader reader(text);
    SemanticVersion version;
    const auto major = read_number(reader, VersionPosition::major);
    if (!major) {
        return std::unexpected(major.error());
    }
    // A non-dot right after a number, as in "1x.2.3", is an unexpected character after that part.
    // A non-digit where a number should start, as in "1.x.3", is an unexpected character inside
    // the next part.
    if (const auto dot = read_dot(reader, VersionPosition::major); !dot) {
        return std::unexpected(dot.error());
    }
    const auto minor = read_number(reader, VersionPosition::minor);
    if (!minor) {
        return std::unexpected(minor.error());
    }
    if (const auto dot = read_dot(reader, VersionPosition::minor); !dot) {
        return std::unexpected(dot.error());
    }
    const auto patch = read_number(reader, VersionPosition::patch);
    if (!patch) {
        return std::unexpected(patch.error());
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    // Tracks the last part read so leftover text is blamed on it: "1.2.3x" reports "x" after the
    // patch, and "1.2.3-a b" reports the space after the pre-release.
    VersionPosition last_part = VersionPosition::patch;
    if (!reader.at_end() && reader.peek() == '-') {
        reader.advance();
        auto pre_release = read_identifiers(reader, VersionPosition::pre_release, false);
        if (!pre_release) {
            return std::unexpected(pre_release.error());
        }
        version.pre_release = std::move(*pre_release);
        last_part = VersionPosition::pre_release;
    }
    // Checked after the pre-release, so "-" must come before "+". In "1.2.3+b-c" the "-" belongs
    // to the build label, because identifiers may contain it.
    if (!reader.at_end() && reader.peek() == '+') {
        reader.advance();
        auto build_label = read_identifiers(reader, VersionPosition::build_metadata, true);
        if (!build_label) {
            return std::unexpected(build_label.error());
        }
        version.build_label = std::move(*build_label);
        last_part = VersionPosition::build_metadata;
    }
    if (!reader.at_end()) {
        return std::unexpected(
            failure(VersionErrorKind::unexpected_character_after, last_part, reader.character()));
    }
    return version;
}

// For any text parse_semantic_version accepts, formatting the result gives that text back: numbers
// never carry leading zeros, and both labels are kept as written.
std::string format_semantic_version(const SemanticVersion& version) {
    std::string text = fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
    if (!version.pre_release.empty()) {
        text += '-';
        text += version.pre_release;
    }
    if (!version.build_label.empty()) {
        text += '+';
        text += version.build_label;
    }
    return text;
}

std::strong_ordering version_order(const SemanticVersion& a, const SemanticVersion& b) {
    if (const auto order = a.major <=> b.major; order != 0) {
        return order;
    }
    if (const auto order = a.minor <=> b.minor; order != 0) {
        return order;
    }
    if (const auto order = a.patch <=> b.patch; order != 0) {
        return order;
    }
    if (const auto order = compare_pre_releases(a.pre_release, b.pre_release); order != 0) {
        return order;
    }
    // Build labels decide any remaining tie, so 1.0.0+1 < 1.0.0+2.
    return compare_build_labels(a.build_label, b.build_label);
}

// Only strictly greater counts: the same version gives false, while an offered 1.0.0+build against
// a running 1.0.0 gives true because of the build-label tie-breaker.
bool compare_versions(const SemanticVersion& offered, const SemanticVersion& running) {
    return version_order(offered, running) == std::strong_ordering::greater;
}

} // namespace zelvo
