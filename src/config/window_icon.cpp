#include "config/window_icon.hpp"

namespace zelvo {
namespace {

constexpr std::uint32_t icon_size = 32;

// Two white hands clasped across an amber square; made from resources/icons/32x32.png.
constexpr std::uint8_t window_icon_pixels[] = {
#include "config/window_icon_pixels.inc"
};

static_assert(sizeof(window_icon_pixels) == icon_size * icon_size * 4);

} // namespace

RgbaImage default_window_icon() {
    return RgbaImage{.pixels = window_icon_pixels, .width = icon_size, .height = icon_size};
}

} // namespace zelvo
