#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo {

// A path as UTF-8 text for messages and command lines; never throws. On POSIX systems the
// path's own bytes; on Windows its UTF-16 form converted, each unpaired surrogate becoming U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The path named by UTF-8 text; never throws. On POSIX systems the text's own bytes; on Windows
// its UTF-16 form, each byte sequence that is not UTF-8 becoming U+FFFD.
std::filesystem::path path_from_text(std::string_view text);

} // namespace zelvo
