/*
 * Checks archive entry names. A trailing slash or backslash marks a folder entry.
 * safe_entry_components refuses absolute names, drive-letter names and any .. component. Otherwise
 * it splits on both separators and drops empty and . components.
 */
#include "platform/archive/zip_entry_path.hpp"

namespace zelvo {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool has_drive_prefix(std::string_view name) {
    return name.size() >= 2 && is_ascii_letter(name[0]) && name[1] == ':';
}

} // namespace

bool is_folder_entry_name(std::string_view name) {
    return !name.empty() && is_separator(name.back());
}

std::optional<std::vector<std::string>> safe_entry_components(std::string_view name) {
    if (name.empty() || is_separator(name.front()) || has_drive_prefix(name)) {
        return std::nullopt;
    }
    std::vector<std::string> components;
    std::size_t start = 0;
    // Using <= runs the loop once more after a trailing separator, which yields an empty component
    // that is then skipped; for example a/./b/ gives a and b.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end])) {
            ++end;
        }
        const std::string_view component = name.substr(start, end - start);
        if (component == "..") {
            return std::nullopt;
        }
        if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }
    return components;
}

} // namespace zelvo
