#pragma once

#include "platform/url/url_record.hpp"

#include <string>
#include <string_view>

namespace zelvo::url::detail {

// "." or "%2e" in any case.
bool is_single_dot_segment(std::string_view segment);

// "..", ".%2e", "%2e." or "%2e%2e" in any case.
bool is_double_dot_segment(std::string_view segment);

// An ASCII letter followed by ':' or '|'.
bool is_windows_drive_letter(std::string_view text);

// An ASCII letter followed by ':'.
bool is_normalized_windows_drive_letter(std::string_view text);

// A drive letter that is the whole text or followed by '/', '\', '?' or '#'.
bool starts_with_windows_drive_letter(std::string_view text);

// The first segment of a list path; "" when it has none.
std::string_view first_path_segment(std::string_view path);

void append_path_segment(std::string& path, std::string_view segment);

// Removes the last segment of a list path, except a lone drive letter of a file URL.
void shorten_path(UrlRecord& url);

} // namespace zelvo::url::detail
