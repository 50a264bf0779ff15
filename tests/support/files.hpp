/*
 * Small whole-file helpers for tests, all in binary mode so bytes come back exactly as written.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace zelvo::test {

// Writes the file whole, with its folders, and gives it the permission bits.
inline void write_file(const std::filesystem::path& path, std::string_view content,
                       mode_t mode = 0644) {
    // Without the folders the ofstream would fail to open and write nothing, with no error
    // reported.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    ::chmod(path.c_str(), mode);
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream failed, so the iterators meet at once and the result is an
    // empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    const std::string text = read_file(path);
    return {text.begin(), text.end()};
}

} // namespace zelvo::test
