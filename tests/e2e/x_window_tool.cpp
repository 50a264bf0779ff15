// Small X11 helper for the end-to-end tests: sends a window the window manager's close request
// (WM_DELETE_WINDOW), which xdotool cannot, and reads its size, its place on the screen and its
// minimum-size hint.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Sends a ClientMessage of type WM_PROTOCOLS whose first data word is the WM_DELETE_WINDOW atom,
// the window manager's close request. The client decides whether it closes, and the status is
// success without waiting for it to react.
int close_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // The second data word is the request's timestamp.
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushed so the request leaves before main closes the display.
    XFlush(display);
    return EXIT_SUCCESS;
}

// The window's own width and height, without a window manager frame.
int print_size(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return EXIT_FAILURE;
    }
    std::printf("%d %d\n", attributes.width, attributes.height);
    return EXIT_SUCCESS;
}

// The window's origin 0,0 is translated into root coordinates, because its attributes give its
// place relative to its parent, which can be a window manager frame.
int print_geometry(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return EXIT_FAILURE;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return EXIT_SUCCESS;
}

// Prints "none" both when the window has no normal hints and when they set no minimum size; either
// way the status is success.
int print_min_size(Display* display, Window window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0 ||
        (hints.flags & PMinSize) == 0) {
        std::printf("none\n");
        return EXIT_SUCCESS;
    }
    std::printf("%d %d\n", hints.min_width, hints.min_height);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_window_tool close|size|geometry|min-size WINDOW-ID\n");
        return EXIT_FAILURE;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return EXIT_FAILURE;
    }
    // Base 0 takes decimal, hexadecimal with 0x, or octal with a leading 0; text that does not
    // parse gives 0.
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    const std::string_view command = argv[1];
    // An unknown command leaves this as failure.
    int status = EXIT_FAILURE;
    if (command == "close") {
        status = close_window(display, window);
    } else if (command == "size") {
        status = print_size(display, window);
    } else if (command == "geometry") {
        status = print_geometry(display, window);
    } else if (command == "min-size") {
        status = print_min_size(display, window);
    }
    XCloseDisplay(display);
    return status;
}
