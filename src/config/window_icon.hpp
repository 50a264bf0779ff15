#pragma once

#include <cstdint>
#include <span>

namespace zelvo {

// Raw pixels, 4 bytes each (red, green, blue, alpha), rows top to bottom; pixels.size() is
// width * height * 4.
struct RgbaImage {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The icon of every window that is given none: 32x32, opaque, borrowed from constant data.
RgbaImage default_window_icon();

} // namespace zelvo
