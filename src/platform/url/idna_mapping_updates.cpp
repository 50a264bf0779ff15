/*
 * Rewrites a UTF-8 domain before ICU sees it: each code point is looked up in two small tables,
 * one mapping ranges one for one onto new targets and one dropping ranges entirely, and a copy is
 * made only once the first changed code point shows up.
 */
#include "platform/url/idna_mapping_updates.hpp"

#include <array>
#include <unicode/utf8.h>

namespace zelvo::url::detail {
namespace {

// Code points from `first` to `last` map to `target` onwards, one for one.
struct MappedRange {
    // Both bounds are inclusive.
    UChar32 first;
    UChar32 last;
    UChar32 target;
};

// Code points from `first` to `last` map to nothing.
struct IgnoredRange {
    UChar32 first;
    UChar32 last;
};

constexpr std::array<MappedRange, 10> mapped_ranges = {{
    {0x04C0, 0x04C0, 0x04CF},
    {0x10A0, 0x10C5, 0x2D00},
    {0x1E9E, 0x1E9E, 0x00DF},
    {0x2132, 0x2132, 0x214E},
    {0x2183, 0x2183, 0x2184},
    {0x2F868, 0x2F868, 0x36FC},
    {0x2F874, 0x2F874, 0x5F53},
    {0x2F91F, 0x2F91F, 0x243AB},
    {0x2F95F, 0x2F95F, 0x7AEE},
    {0x2F9BF, 0x2F9BF, 0x45D7},
}};

constexpr std::array<IgnoredRange, 8> ignored_ranges = {{
    {0x115F, 0x1160},
    {0x17B4, 0x17B5},
    {0x180E, 0x180E},
    {0x2061, 0x2063},
    {0x206A, 0x206F},
    {0x3164, 0x3164},
    {0xFFA0, 0xFFA0},
    {0x1D173, 0x1D17A},
}};

// The lowest first value in either table; everything below it maps to itself without a search.
constexpr UChar32 lowest_updated = 0x04C0;

bool is_ignored(UChar32 c) {
    for (const IgnoredRange& range : ignored_ranges) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

// The updated mapping of `c`: nothing for an ignored one, `c` itself when it did not change.
std::optional<UChar32> updated_mapping(UChar32 c) {
    if (c < lowest_updated) {
        return c;
    }
    for (const MappedRange& range : mapped_ranges) {
        if (c >= range.first && c <= range.last) {
            // The offset into the range carries over: the third code point of a range maps to
            // target + 2.
            return range.target + (c - range.first);
        }
    }
    if (is_ignored(c)) {
        return std::nullopt;
    }
    return c;
}

// U8_APPEND_UNSAFE writes without a bounds check, so the buffer has room for the longest form.
void append_utf8(std::string& out, UChar32 c) {
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes.data(), length, c);
    out.append(bytes.data(), length);
}

} // namespace

std::optional<std::string> apply_idna_mapping_updates(std::string_view domain) {
    std::optional<std::string> out;
    const auto length = static_cast<std::int64_t>(domain.size());
    for (std::int64_t at = 0; at < length;) {
        const std::int64_t start = at;
        UChar32 c = 0;
        // Ill-formed bytes decode to U+FFFD, which is in neither table, so they take the unchanged
        // path and are copied as they were.
        U8_NEXT_OR_FFFD(domain.data(), at, length, c);
        const std::optional<UChar32> mapped = updated_mapping(c);
        const auto offset = static_cast<std::size_t>(start);
        // An ignored code point yields no value, which never equals c, so it takes the changed
        // path and appends nothing.
        if (mapped == c) {
            if (out) {
                out->append(domain.substr(offset, static_cast<std::size_t>(at - start)));
            }
            continue;
        }
        if (!out) {
            // The first change seeds the copy with the untouched prefix; while no change is seen
            // nothing is returned, so the caller keeps the original.
            out.emplace(domain.substr(0, offset));
        }
        if (mapped) {
            append_utf8(*out, *mapped);
        }
    }
    return out;
}

} // namespace zelvo::url::detail
