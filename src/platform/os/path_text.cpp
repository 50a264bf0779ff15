/*
 * Converts between paths and text by copying the native string in each direction.
 */
#include "platform/os/path_text.hpp"

namespace zelvo {

std::string path_text(const std::filesystem::path& path) {
    return path.native();
}

std::filesystem::path path_from_text(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

} // namespace zelvo
