/*
 * Classifies and edits path segments for the URL parser. A list path is held as one string in
 * which each segment is preceded by '/', so appending adds "/segment", shortening erases from the
 * last '/', and the first segment is the text between the leading '/' and the next one.
 */
#include "platform/url/path_segments.hpp"

#include "platform/text/ascii_case.hpp"
#include "platform/url/scheme.hpp"

#include <array>

namespace zelvo::url::detail {
namespace {

bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool is_single_dot_segment(std::string_view segment) {
    return segment == "." || equals_ignoring_ascii_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
    // Each form is compared ignoring case, so "%2E." matches too.
    constexpr std::array<std::string_view, 4> forms{"..", ".%2e", "%2e.", "%2e%2e"};
    for (std::string_view form : forms) {
        if (equals_ignoring_ascii_case(segment, form)) {
            return true;
        }
    }
    return false;
}

bool is_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
    return is_windows_drive_letter(text) && text[1] == ':';
}

// Example: "C:/x" and "C:" qualify; "C:x" does not, since the third byte must end the segment.
bool starts_with_windows_drive_letter(std::string_view text) {
    if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) {
        return false;
    }
    if (text.size() == 2) {
        return true;
    }
    const char third = text[2];
    return third == '/' || third == '\\' || third == '?' || third == '#';
}

std::string_view first_path_segment(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    path.remove_prefix(1);
    return path.substr(0, path.find('/'));
}

void append_path_segment(std::string& path, std::string_view segment) {
    path.push_back('/');
    path.append(segment);
}

void shorten_path(UrlRecord& url) {
    const std::size_t last_slash = url.path.rfind('/');
    if (last_slash == std::string::npos) {
        return;
    }
    // A file path that is just "/C:" keeps its drive letter; "/C:/x" still loses "/x".
    if (url.scheme == file_scheme && last_slash == 0 &&
        is_normalized_windows_drive_letter(std::string_view(url.path).substr(1))) {
        return;
    }
    url.path.erase(last_slash);
}

} // namespace zelvo::url::detail
