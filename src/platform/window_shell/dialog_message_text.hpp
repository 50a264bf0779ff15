#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::window_shell {

// The most bytes of message text that a dialog lays out. Messages may quote outside input at any
// length (an offered version, a package address, a signature). Wrapped at about sixty characters
// a line, this many bytes make at most some twenty-six lines: with the title and the buttons a
// dialog of about 500 pixels in height, which screens of 600 pixels hold, laid out at once.
inline constexpr std::size_t dialog_message_limit = 1536;

// What marks a shortened message.
inline constexpr std::string_view dialog_message_ellipsis = "\u2026";

// The message as a dialog shows it: whole when it holds at most `dialog_message_limit` bytes,
// else its beginning up to a UTF-8 character boundary followed by the ellipsis, the two together
// within the limit.
std::string dialog_message_text(std::string message);

} // namespace zelvo::window_shell
