#!/usr/bin/env python3
"""Answers the Windows task dialogs of dialog_probe.exe under Wine as a person would: with
Return, Tab, Esc, Alt+F4 and the close box, through the X display. Each case checks what the
dialog shows (title, message, buttons, icon, no owner) and the answer that reaches the waiting
thread.

Wine 8 closes a task dialog on Esc only when it has a common Cancel button (IDCANCEL); Windows,
told by TDF_ALLOW_DIALOG_CANCELLATION, closes every one of them with IDCANCEL. For the other sets
(those without Cancel and the custom ones, whose Cancel is button 1001) the keyboard case is
therefore Alt+F4, which Wine handles as Windows does (and ignores, like the close box, when the
flag is missing).

Usage: dialog_test.py <wine> <dialog_probe.exe>   (DISPLAY must name a running X server)
"""

import ctypes
import os
import queue
import subprocess
import sys
import threading
import unittest

WINE, PROBE = sys.argv[1], sys.argv[2]
LIMIT = 60  # seconds for a window to appear or a dialog to report its answer

# Wine's common button texts, with their keyboard accelerators.
COMMON_LABELS = {
    "ok": ["OK"],
    "ok_cancel": ["OK", "Cancel"],
    "yes_no": ["&Yes", "&No"],
    "yes_no_cancel": ["&Yes", "&No", "Cancel"],
}
LEVEL_ICONS = {0: "information", 1: "warning", 2: "error"}

# name, buttons, labels, level, action, answer. Return presses the first button, Tab moves to the
# next one, "close" is the close box; keys are xdotool key names.
CASES = [
    ("ok_return", "ok", [], 0, "Return", True),
    ("ok_alt_f4", "ok", [], 0, "alt+F4", False),
    ("ok_close", "ok", [], 0, "close", False),
    ("ok_cancel_return", "ok_cancel", [], 0, "Return", True),
    ("ok_cancel_cancel", "ok_cancel", [], 0, "Tab Return", False),
    ("ok_cancel_escape", "ok_cancel", [], 0, "Escape", False),
    ("ok_cancel_close", "ok_cancel", [], 0, "close", False),
    ("yes_no_return", "yes_no", [], 1, "Return", True),
    ("yes_no_no", "yes_no", [], 1, "Tab Return", False),
    ("yes_no_alt_f4", "yes_no", [], 1, "alt+F4", False),
    ("yes_no_close", "yes_no", [], 1, "close", False),
    ("yes_no_cancel_return", "yes_no_cancel", [], 2, "Return", True),
    ("yes_no_cancel_no", "yes_no_cancel", [], 2, "Tab Return", False),
    ("yes_no_cancel_cancel", "yes_no_cancel", [], 2, "Tab Tab Return", False),
    ("yes_no_cancel_escape", "yes_no_cancel", [], 2, "Escape", False),
    ("yes_no_cancel_close", "yes_no_cancel", [], 2, "close", False),
    ("ok_custom_return", "ok_custom", ["Install now"], 0, "Return", True),
    ("ok_custom_alt_f4", "ok_custom", ["Install now"], 0, "alt+F4", False),
    ("ok_custom_close", "ok_custom", ["Install now"], 0, "close", False),
    ("ok_cancel_custom_ok", "ok_cancel_custom", ["Install", "Sp\u00e4ter"], 0, "Return", True),
    ("ok_cancel_custom_cancel", "ok_cancel_custom", ["Install", "Sp\u00e4ter"], 0, "Tab Return", False),
    ("ok_cancel_custom_alt_f4", "ok_cancel_custom", ["Install", "Sp\u00e4ter"], 0, "alt+F4", False),
    ("ok_cancel_custom_close", "ok_cancel_custom", ["Install", "Sp\u00e4ter"], 0, "close", False),
    ("same_labels_first", "ok_cancel_custom", ["Continue", "Continue"], 0, "Return", True),
    ("same_labels_second", "ok_cancel_custom", ["Continue", "Continue"], 0, "Tab Return", True),
    ("same_labels_alt_f4", "ok_cancel_custom", ["Continue", "Continue"], 0, "alt+F4", False),
    ("three_custom_yes", "yes_no_cancel_custom", ["Update", "Skip", "Ask later"], 1, "Return", True),
    ("three_custom_no", "yes_no_cancel_custom", ["Update", "Skip", "Ask later"], 1, "Tab Return", False),
    ("three_custom_cancel", "yes_no_cancel_custom", ["Update", "Skip", "Ask later"], 1, "Tab Tab Return", False),
    ("three_custom_alt_f4", "yes_no_cancel_custom", ["Update", "Skip", "Ask later"], 1, "alt+F4", False),
    ("three_custom_close", "yes_no_cancel_custom", ["Update", "Skip", "Ask later"], 1, "close", False),
]

WEBVIEW2_CONTENT = (
    "Could not find the WebView2 Runtime.\n\n"
    "Please make sure that the WebView2 Runtime is installed, or download it from "
    '<A HREF="https://developer.microsoft.com/microsoft-edge/webview2/">Microsoft\'s WebView2 '
    "download page</A>.\n\n"
    "You may have it installed on another user account, but it is not available for this one."
)


class Probe:
    """dialog_probe.exe running under Wine, its output lines read as they come."""

    def __init__(self, arguments):
        self.process = subprocess.Popen(
            [WINE, PROBE, *arguments],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL,
        )
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("utf-8").rstrip("\r\n"))
        self.lines.put(None)

    def read_until(self, last):
        """The lines up to and including `last`, split at tabs, their texts unescaped."""
        seen = []
        while True:
            try:
                line = self.lines.get(timeout=LIMIT)
            except queue.Empty:
                raise AssertionError(f"no {last!r} from the probe in time; it printed {seen}")
            if line is None:
                raise AssertionError(f"probe ended before {last!r}; it printed {seen}")
            seen.append([unescape(field) for field in line.split("\t")])
            if seen[-1][0] == last:
                return seen

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=LIMIT)
        self.process.stdout.close()


def unescape(text):
    replacements = {"\\\\": "\\", "\\t": "\t", "\\n": "\n", "\\r": "\r"}
    out, index = [], 0
    while index < len(text):
        pair = text[index : index + 2]
        if pair in replacements:
            out.append(replacements[pair])
            index += 2
        else:
            out.append(text[index])
            index += 1
    return "".join(out)


def find_window(process, title):
    """The X window of the probe's own visible window with the title."""
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid),
         "--name", f"^{title}$"],
        capture_output=True,
        text=True,
        timeout=LIMIT,
        check=True,
    )
    return int(found.stdout.split()[0])


def press_keys(window, keys):
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True, timeout=LIMIT)
    subprocess.run(["xdotool", "key", "--delay", "100", *keys.split()], check=True, timeout=LIMIT)


class XClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("padding", ctypes.c_long * 24)]


def press_close_box(window):
    """Sends what a window manager sends when its close box is clicked: WM_DELETE_WINDOW."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def answer_dialog(probe, title, action):
    """Waits until the dialog is shown, answers it; returns what the probe printed meanwhile."""
    described = probe.read_until("shown")
    window = find_window(probe.process, title)
    if action == "close":
        press_close_box(window)
    else:
        press_keys(window, action)
    return described


class MessageDialogs(unittest.TestCase):
    def test_each_button_set_shows_its_dialog_and_gives_the_table_answer(self):
        for index, (name, buttons, labels, level, action, answer) in enumerate(CASES):
            with self.subTest(name):
                title = f"Zelvo dialog test {index}"
                message = f"Message of {name} \u2713"
                probe = Probe(["message", buttons, str(level), title, message, *labels])
                try:
                    described = answer_dialog(probe, title, action)
                    result = probe.read_until("answer")[-1]
                finally:
                    probe.stop()
                controls = [line for line in described if line[0] == "control"]
                self.assertIn(["control", "Static", message], controls)
                self.assertEqual(
                    [text for _, kind, text in controls if kind == "Button"],
                    COMMON_LABELS.get(buttons, labels),
                )
                self.assertIn(["icon", LEVEL_ICONS[level]], described)
                self.assertIn(["owner", "none"], described)
                self.assertEqual(result, ["answer", "true" if answer else "false"])


class WebView2MissingDialog(unittest.TestCase):
    def test_error_dialog_with_download_link_and_one_ok_button(self):
        probe = Probe(["webview2-missing"])
        try:
            described = answer_dialog(probe, "Error", "Return")
            probe.read_until("closed")
        finally:
            probe.stop()
        self.assertIn(["control", "SysLink", WEBVIEW2_CONTENT], described)
        buttons = [line[2] for line in described if line[0] == "control" and line[1] == "Button"]
        self.assertEqual(buttons, ["OK"])
        self.assertIn(["icon", "error"], described)


if __name__ == "__main__":
    if not os.environ.get("DISPLAY"):
        sys.exit("dialog_test.py needs an X display (run it under xvfb-run)")
    unittest.main(argv=[sys.argv[0], "-v"])
