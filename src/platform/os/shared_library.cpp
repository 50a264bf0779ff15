#include "platform/os/shared_library.hpp"

#include <dlfcn.h>

namespace zelvo::os {

std::optional<SharedLibrary> SharedLibrary::open(const char* name) {
    // Never closed: such libraries keep process-wide state, and their exit handlers, until the
    // process ends.
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::find_symbol(const char* name) const {
    return ::dlsym(handle_, name);
}

} // namespace zelvo::os
