/*
 * Tests for default_window_icon: it must be a fully opaque 32 by 32 RGBA image, and repeated calls
 * must hand out the same pixel buffer. The compiled-in pixel include must also match what the
 * generator script produces from the PNG in the source tree.
 */
#include "config/window_icon.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zelvo {
namespace {

TEST(WindowIconTest, IsAnOpaque32By32RgbaImage) {
    const RgbaImage icon = default_window_icon();
    EXPECT_EQ(icon.width, 32U);
    EXPECT_EQ(icon.height, 32U);
    // 32 by 32 pixels at 4 bytes each gives 4096 bytes.
    ASSERT_EQ(icon.pixels.size(), 4096U);
    // Starting at index 3 and stepping by 4 visits the alpha byte of each pixel; alpha / 4 gives
    // the pixel number for the message.
    for (std::size_t alpha = 3; alpha < icon.pixels.size(); alpha += 4) {
        ASSERT_EQ(icon.pixels[alpha], 255) << "pixel " << alpha / 4;
    }
}

TEST(WindowIconTest, BorrowsTheSameConstantPixelsEveryTime) {
    // Equal data pointers across two calls show both results refer to one buffer rather than fresh
    // copies.
    EXPECT_EQ(default_window_icon().pixels.data(), default_window_icon().pixels.data());
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The compiled-in pixels are what resources/make-icon-data makes from the committed PNG.
TEST(WindowIconTest, PixelDataMatchesTheCommittedPng) {
    const std::filesystem::path source = ZELVO_TEST_SOURCE_DIR;
    // The process id in the name keeps concurrent test runs from writing the same temporary file.
    const std::filesystem::path fresh =
        std::filesystem::temp_directory_path() /
        ("zelvo-window-icon-pixels-" + std::to_string(::getpid()) + ".inc");
    // Each path is wrapped in single quotes so spaces in it survive the shell.
    const std::string command = "python3 '" + (source / "resources/make-icon-data").string() +
                                "' '" + (source / "resources/icons/32x32.png").string() + "' '" +
                                fresh.string() + "'";
    // std::system returns 0 here only when the script exits successfully; otherwise the comparison
    // below is skipped.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(fresh), read_file(source / "src/config/window_icon_pixels.inc"));
    std::filesystem::remove(fresh);
}

} // namespace
} // namespace zelvo
