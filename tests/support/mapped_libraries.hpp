#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace zelvo::test {

// Whether a file whose name begins with `file_name` (such as "libzip.so") is mapped into this
// process.
inline bool library_is_mapped(std::string_view file_name) {
    const std::string needle = "/" + std::string(file_name);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace zelvo::test
