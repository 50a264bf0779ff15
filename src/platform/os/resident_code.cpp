#include "platform/os/resident_code.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <sys/mman.h>

namespace zelvo::os {
namespace {

constexpr const char* own_smaps_path = "/proc/self/smaps";
constexpr std::string_view anonymous_field = "Anonymous:";

struct Mapping {
    AddressRange range;
    bool writable = false;
    bool wanted = false;
    bool unmodified = false; // known only from an "Anonymous: 0 kB" line
};

std::string_view next_field(std::string_view& line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const auto end = std::min(line.find(' '), line.size());
    const auto field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

std::uintptr_t hex_value(std::string_view text) {
    std::uintptr_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

bool has_wanted_name(std::string_view path, std::span<const std::string_view> file_prefixes) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::ranges::any_of(
        file_prefixes, [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// A mapping's header line: "start-end perms offset device inode [path]".
std::optional<Mapping> read_header(std::string_view line,
                                   std::span<const std::string_view> file_prefixes) {
    const auto addresses = next_field(line);
    const auto dash = addresses.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto permissions = next_field(line);
    for (int skipped = 0; skipped < 3; ++skipped) {
        next_field(line);
    }
    const auto path = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    const auto start = hex_value(addresses.substr(0, dash));
    const auto end = hex_value(addresses.substr(dash + 1));
    Mapping mapping;
    mapping.range = {start, static_cast<std::size_t>(end - start)};
    mapping.writable = permissions.size() > 1 && permissions[1] == 'w';
    mapping.wanted = path.starts_with('/') && has_wanted_name(path, file_prefixes);
    return mapping;
}

bool is_header(std::string_view line) {
    const auto first = line.substr(0, line.find(' '));
    return !first.ends_with(':') && first.find('-') != std::string_view::npos;
}

} // namespace

std::vector<AddressRange>
unmodified_library_mappings(std::string_view smaps,
                            std::span<const std::string_view> file_prefixes) {
    std::vector<AddressRange> ranges;
    std::optional<Mapping> current;
    const auto finish = [&ranges, &current] {
        if (current && current->wanted && !current->writable && current->unmodified) {
            ranges.push_back(current->range);
        }
    };
    for (const auto piece : std::views::split(smaps, '\n')) {
        const std::string_view line(piece.begin(), piece.end());
        if (is_header(line)) {
            finish();
            current = read_header(line, file_prefixes);
            continue;
        }
        if (!current || !line.starts_with(anonymous_field)) {
            continue;
        }
        auto rest = line.substr(anonymous_field.size());
        current->unmodified = next_field(rest) == "0";
    }
    finish();
    return ranges;
}

void release_library_code(std::span<const std::string_view> file_prefixes) {
    std::ifstream file(own_smaps_path);
    const std::string smaps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const auto& range : unmodified_library_mappings(smaps, file_prefixes)) {
        madvise(reinterpret_cast<void*>(range.start), range.length, MADV_DONTNEED);
    }
}

} // namespace zelvo::os
