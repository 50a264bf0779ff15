/*
 * Splits text into lines as views into the caller's buffer, copying nothing.
 */
#include "platform/minisign/text_lines.hpp"

namespace zelvo::minisign {

std::optional<std::string_view> take_line(std::string_view& rest) {
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // With no line feed left, the whole remainder was the last line.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace zelvo::minisign
