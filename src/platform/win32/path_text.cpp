// The Windows side of platform/os/path_text.hpp: std::filesystem::path::string() would throw on
// an unpaired surrogate, which NTFS names may hold.
#include "platform/os/path_text.hpp"

#include "platform/win32/utf16.hpp"

namespace zelvo {

std::string path_text(const std::filesystem::path& path) {
    return win32::to_utf8_lossy(path.native());
}

std::filesystem::path path_from_text(std::string_view text) {
    return std::filesystem::path(win32::to_utf16(text));
}

} // namespace zelvo
