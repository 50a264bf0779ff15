#pragma once

#include <optional>
#include <string_view>

namespace zelvo::minisign {

// Takes the next line off the front of `rest`: up to a line feed, without the line feed and
// without one carriage return before it. The last line may end without a line feed. Nothing is
// left once `rest` is empty.
std::optional<std::string_view> take_line(std::string_view& rest);

} // namespace zelvo::minisign
