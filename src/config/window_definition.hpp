#pragma once

#include "platform/url/url.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelvo {

// A page on the network; the web view navigates to it directly.
struct ExternalUrl {
    url::Url url;
    bool operator==(const ExternalUrl&) const = default;
};

// A relative path among the compiled-in frontend files, served by the shell.
struct AppPath {
    std::string path;
    bool operator==(const AppPath&) const = default;
};

// An absolute URL of a scheme that the shell or a plug-in serves itself.
struct CustomSchemeUrl {
    url::Url url;
    bool operator==(const CustomSchemeUrl&) const = default;
};

// What a web view loads first.
using PageAddress = std::variant<ExternalUrl, AppPath, CustomSchemeUrl>;

// An absolute http or https URL is external, an absolute URL of another scheme is a custom-scheme
// URL, and anything that does not parse as an absolute URL is an app path.
PageAddress page_address_from_text(std::string_view text);

// Keeps the window inside the monitor's work area, this far from its edges.
struct ScreenMargin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ScreenMargin&) const = default;
};

// Either a plain switch or a margin.
using KeepOnScreen = std::variant<bool, ScreenMargin>;

enum class Theme : std::uint8_t { light, dark };

enum class TitlebarStyle : std::uint8_t { standard, transparent, overlay };

enum class HiddenPageThrottling : std::uint8_t { disabled, suspend, throttle };

// "default_" because "default" is a keyword.
enum class ScrollbarStyle : std::uint8_t { default_, fluent_overlay };

// A point in logical pixels.
struct LogicalPosition {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const LogicalPosition&) const = default;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const Color&) const = default;
};

// System backdrop effects drawn behind the window, by the names the platform gives them.
struct BackdropEffects {
    std::vector<std::string> effects;
    std::optional<std::string> state;
    std::optional<double> radius;
    std::optional<Color> color;
    bool operator==(const BackdropEffects&) const = default;
};

// Title of a window whose definition states none.
inline constexpr std::string_view default_window_title = "Untitled";

// Start address of a window whose definition states none.
inline constexpr std::string_view default_start_path = "index.html";

// One window of the settings; every member initializer is the shell's default.
struct WindowDefinition {
    std::string label = "main";
    bool create_at_startup = true;
    PageAddress start_url = AppPath{std::string(default_start_path)};
    std::optional<std::string> user_agent;
    bool file_drop_enabled = true;
    bool centered = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800.0;
    double height = 600.0;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<KeepOnScreen> keep_on_screen;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title = std::string(default_window_title);
    bool fullscreen = false;
    bool focused_at_start = true;
    bool focusable = true;
    bool transparent = false;
    bool start_maximized = false;
    bool visible = true;
    bool decorated = true;
    bool always_below = false;
    bool always_above = false;
    bool on_all_workspaces = false;
    bool capture_protected = false;
    bool hide_from_taskbar = false;
    std::optional<std::string> window_class_name;
    std::optional<Theme> theme;
    TitlebarStyle titlebar_style = TitlebarStyle::standard;
    std::optional<LogicalPosition> mac_buttons_position;
    bool title_hidden = false;
    bool first_click_accepted = false;
    std::optional<std::string> tab_group_id;
    std::optional<std::string> extra_browser_args;
    bool shadow = true;
    std::optional<BackdropEffects> backdrop_effects;
    bool private_session = false;
    std::optional<std::string> parent_label;
    std::optional<url::Url> proxy_url;
    bool zoom_keys_enabled = false;
    bool extensions_allowed = false;
    bool https_app_scheme = false;
    std::optional<bool> developer_tools;
    std::optional<Color> background_color;
    std::optional<HiddenPageThrottling> hidden_page_throttling;
    bool scripts_disabled = false;
    bool link_preview_allowed = true;
    bool input_accessory_view_off = false;
    std::optional<std::filesystem::path> data_directory;
    std::optional<std::array<std::uint8_t, 16>> data_store_id;
    ScrollbarStyle scrollbar_style = ScrollbarStyle::default_;
    std::optional<std::string> android_activity_name;
    std::optional<std::string> android_parent_activity;
    std::optional<std::string> ios_scene_id;
    bool autofill_enabled = true;

    bool operator==(const WindowDefinition&) const = default;
};

// The shell's default window: every setting at its default.
WindowDefinition default_window_definition();

// The window "main" of this program: the listings page at 1400x900, never smaller than 900x600,
// titled "Zelvo". Fails only when the built-in start address is not a URL.
std::expected<WindowDefinition, url::ParseError> build_main_window();

} // namespace zelvo
