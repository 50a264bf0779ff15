// Shows one dialog for dialog_test.py, which answers it with the keyboard or the close box.
//
//   dialog_probe message <buttons> <level> <title> <message> [labels...]
//       starts a message dialog the way the shell does (its own thread, an answer thread) and
//       prints "answer true" or "answer false" when the answer arrives
//   dialog_probe webview2-missing
//       shows the WebView2-runtime dialog and prints "closed" when it returns
//
// While the dialog is open it prints, once, one "control <class> <text>" line per child window,
// "icon <name>" for the main icon (the system icon that it shows pixel for pixel: information,
// warning, error, or other), "owner none" or "owner present", and then "shown", so the caller
// knows what the dialog holds and when it is ready. Lines are UTF-8, tab-separated; a backslash,
// tab, line feed or carriage return inside a text is written as \\, \t, \n or \r.
#include "platform/win32/task_dialog.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/webview2_missing_dialog.hpp"
#include "platform/win32/windows_headers.hpp"

#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zelvo::win32;
using namespace zelvo::window_shell;
using namespace std::chrono_literals;

// Flushes after every line so the caller reading the pipe sees each line as soon as it is printed,
// not when the buffer fills or the process ends.
void print_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Only backslash, tab, line feed and carriage return are escaped, which keeps each record on one
// line with tab-separated fields. Because the backslash itself is doubled, a literal backslash
// followed by t in the text comes out as three characters and stays distinct from an escaped tab.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Sizes the buffer as the reported length plus one for the terminating NUL, then trims it to the
// count GetWindowTextW actually copied. Text that is not valid UTF-16 is shown as <invalid>.
std::string window_text(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return to_utf8(text).value_or("<invalid>");
}

// GetClassNameW truncates to the 256-character buffer and returns the copied length, which bounds
// the view.
std::string class_name(HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return to_utf8(std::wstring_view(name, length)).value_or("<invalid>");
}

// Carries the wanted title into match_title through the LPARAM and brings the first match back;
// found stays null until a window matches.
struct Search {
    std::string title;
    HWND found = nullptr;
};

// Accepts only visible windows of this process whose text equals the title exactly. Returning
// FALSE stops EnumWindows at the first match, and TRUE lets it continue.
BOOL CALLBACK match_title(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        window_text(window) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Reads the icon's colour bitmap as 32-bit pixels at its own width and height, giving 4 bytes per
// pixel, so a 32 by 32 icon yields 4096 bytes. An icon whose info cannot be read gives an empty
// vector. The bitmaps that GetIconInfo creates belong to the caller and are deleted here.
std::vector<unsigned char> icon_pixels(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return {};
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<unsigned char> pixels(4 * bitmap.bmWidth * bitmap.bmHeight);
    // GetDIBits needs a device context for the colour conversion; the screen context is released
    // right after use.
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

// Names the icon by comparing its pixels with those of each listed system icon, loaded at the same
// width and height. The first exact match wins, and any difference at all gives other.
std::string icon_name(HICON icon) {
    const std::vector<unsigned char> shown = icon_pixels(icon);
    ICONINFO info{};
    // The icon's info is read again only to learn its size, because icon_pixels does not return
    // the dimensions; its bitmaps are freed straight away.
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const std::map<std::string, const wchar_t*> system_icons = {
        {"information", IDI_INFORMATION}, {"warning", IDI_WARNING}, {"error", IDI_ERROR}};
    for (const auto& [name, id] : system_icons) {
        auto system_icon = static_cast<HICON>(
            LoadImageW(nullptr, id, IMAGE_ICON, bitmap.bmWidth, bitmap.bmHeight, LR_SHARED));
        if (system_icon != nullptr && icon_pixels(system_icon) == shown) {
            return name;
        }
    }
    return "other";
}

// Prints one control line per child window. A nonzero reply to STM_GETICON means the control holds
// an icon, so an icon line follows only such controls. Returning TRUE keeps EnumChildWindows going
// through every child.
BOOL CALLBACK print_control(HWND window, LPARAM) {
    print_line("control\t" + class_name(window) + "\t" + escaped(window_text(window)));
    if (auto icon = reinterpret_cast<HICON>(SendMessageW(window, STM_GETICON, 0, 0))) {
        print_line("icon\t" + icon_name(icon));
    }
    return TRUE;
}

// Waits for this process's visible window with the title and describes it.
void describe_dialog_when_shown(std::string title) {
    Search search{.title = std::move(title)};
    // Polls every 50 ms for up to 120 s. If the dialog never appears, it prints missing instead of
    // a description, so the caller is not left waiting for shown.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (search.found == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        EnumWindows(match_title, reinterpret_cast<LPARAM>(&search));
    }
    if (search.found == nullptr) {
        print_line("missing");
        return;
    }
    // All child lines come first, then the owner line, and shown last, so shown marks the end of
    // the description.
    EnumChildWindows(search.found, print_control, 0);
    print_line(GetWindow(search.found, GW_OWNER) == nullptr ? "owner\tnone" : "owner\tpresent");
    print_line("shown");
}

// Pairs the buttons to show with the label that dialog_answer treats as agreeing; the label is
// nullopt for the standard button sets.
struct ButtonsAndOkLabel {
    DialogButtons buttons;
    std::optional<std::string> ok_label;
};

// Maps the buttons argument to a button set. Custom sets take the labels in order, a missing label
// becomes empty, and the first label is the affirmative one. For example, ok_cancel_custom with
// one label gives that label and an empty second label. An unknown name gives nullopt.
std::optional<ButtonsAndOkLabel> buttons_from(const std::string& name,
                                              const std::vector<std::string>& labels) {
    auto label = [&](std::size_t index) { return index < labels.size() ? labels[index] : ""; };
    if (name == "ok") {
        return ButtonsAndOkLabel{dialog_buttons::Ok{}, std::nullopt};
    }
    if (name == "ok_cancel") {
        return ButtonsAndOkLabel{dialog_buttons::OkCancel{}, std::nullopt};
    }
    if (name == "yes_no") {
        return ButtonsAndOkLabel{dialog_buttons::YesNo{}, std::nullopt};
    }
    if (name == "yes_no_cancel") {
        return ButtonsAndOkLabel{dialog_buttons::YesNoCancel{}, std::nullopt};
    }
    if (name == "ok_custom") {
        return ButtonsAndOkLabel{dialog_buttons::OkCustom{label(0)}, label(0)};
    }
    if (name == "ok_cancel_custom") {
        return ButtonsAndOkLabel{dialog_buttons::OkCancelCustom{label(0), label(1)}, label(0)};
    }
    if (name == "yes_no_cancel_custom") {
        return ButtonsAndOkLabel{dialog_buttons::YesNoCancelCustom{label(0), label(1), label(2)},
                                 label(0)};
    }
    return std::nullopt;
}

// Expects buttons, level, title and message, then optional labels. Fewer than four arguments or an
// unknown button name give status 2 before any dialog starts.
int show_message_dialog(const std::vector<std::string>& arguments) {
    if (arguments.size() < 4) {
        return 2;
    }
    const std::vector<std::string> labels(arguments.begin() + 4, arguments.end());
    auto buttons = buttons_from(arguments[0], labels);
    if (!buttons) {
        return 2;
    }
    // std::stoi throws on a level that is not numeric, which ends the probe.
    NativeDialogDescription description{.title = arguments[2],
                                        .message = arguments[3],
                                        .level = static_cast<DialogKind>(std::stoi(arguments[1])),
                                        .buttons = std::move(buttons->buttons),
                                        .owner = std::nullopt};

    // The describer starts before the dialog so it is already polling for the title when the
    // window appears. It takes its own copy of the title, because description is moved into the
    // host below.
    std::thread describer(describe_dialog_when_shown, description.title);
    std::promise<bool> answer;
    std::optional<std::string> spawn_failure;
    // The host's error callback records a failure to spawn the dialog thread, so it can be checked
    // after start_dialog.
    TaskDialogHost host([&spawn_failure](const ThreadSpawnError& error) {
        spawn_failure = describe_thread_spawn_error(error);
    });
    // The answer callback fulfils the promise with the agreed value, using the ok label captured
    // by copy.
    host.start_dialog(std::move(description),
                      [&answer, ok_label = buttons->ok_label](NativeDialogResult result) {
                          answer.set_value(dialog_answer(result, ok_label));
                      });
    // After a spawn failure no answer will come, so the probe reports the failure and returns 1
    // instead of waiting on the promise. The describer is still joined, and it ends by printing
    // missing once its timeout passes.
    if (spawn_failure) {
        print_line("spawn failed\t" + *spawn_failure);
        describer.join();
        return 1;
    }
    // Blocks until the dialog is answered. The describer is joined before the answer line so that
    // all its lines come first.
    const bool agreed = answer.get_future().get();
    describer.join();
    print_line(agreed ? "answer\ttrue" : "answer\tfalse");
    return 0;
}

// Looks for a window titled Error while the dialog call blocks. closed is printed only after the
// dialog has returned and the describer has finished.
int show_webview2_dialog() {
    std::thread describer(describe_dialog_when_shown, "Error");
    show_webview2_missing_dialog();
    describer.join();
    print_line("closed");
    return 0;
}

} // namespace

// Each argument is converted to UTF-8, and one that cannot be converted becomes empty. Anything
// other than the two recognised forms gives status 2.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.push_back(to_utf8(argv[index]).value_or(""));
    }
    // The webview2-missing form takes no further arguments.
    if (arguments.size() == 1 && arguments[0] == "webview2-missing") {
        return show_webview2_dialog();
    }
    if (!arguments.empty() && arguments[0] == "message") {
        return show_message_dialog(
            std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    return 2;
}
