// The Windows side of platform/os/owner_executable.hpp: whether a file can be started does not
// depend on a permission bit here.
#include "platform/os/owner_executable.hpp"

namespace zelvo {

std::expected<void, IoError> make_owner_executable(const std::filesystem::path&) {
    return {};
}

} // namespace zelvo
