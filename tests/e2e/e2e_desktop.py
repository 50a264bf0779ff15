"""What the end-to-end tests do on the desktop as a person would: find windows by their title,
read message dialogs through the accessibility bus, click their buttons, press keys, close
windows with the close box, take screenshots. Runs inside dbus-run-session and xvfb-run."""
import json
import subprocess
import sys
import time

DEADLINE = 60.0


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message, flush=True)


def wait_until(condition, what, deadline=DEADLINE, process=None):
    """Polls until condition() gives a true value and returns it; fails after the deadline or
    when the process ends first."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        if process is not None and process.poll() is not None:
            fail("the program ended (status %s) while waiting for %s" % (process.returncode, what))
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def windows_titled(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           capture_output=True, text=True)
    return found.stdout.split()


def wait_for_window(title, process=None, deadline=DEADLINE):
    return wait_until(lambda: windows_titled(title), "a window titled %r" % title, deadline,
                      process)[0]


def wait_window_gone(window, deadline=DEADLINE):
    def gone():
        visible = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"],
                                 capture_output=True, text=True).stdout.split()
        return window not in visible
    wait_until(gone, "window %s to go away" % window, deadline)


class Desktop:
    """Dialogs are read only while they are open and before another dialog of the same program
    has closed: a reader that meets the objects of a closed GTK dialog makes GTK's accessibility
    bridge log criticals on the program's standard error stream, which the tests check."""

    def __init__(self, reader, x_tool):
        self.reader = reader
        self.x_tool = x_tool

    def dialogs(self, application):
        read = subprocess.run([self.reader, application], capture_output=True, text=True)
        if read.returncode != 0:
            return []
        return json.loads(read.stdout)

    def wait_for_dialog(self, application, process=None):
        """The one open dialog of the application, once its buttons are readable."""
        def ready():
            shown = [d for d in self.dialogs(application) if d["buttons"]]
            return shown[0] if len(shown) == 1 else None
        return wait_until(ready, "a readable dialog of %s" % application, process=process)

    def click(self, button):
        x = button["x"] + button["width"] // 2
        y = button["y"] + button["height"] // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)

    def press(self, window, key):
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", key], check=True)

    def close(self, window):
        subprocess.run([self.x_tool, "close", window], check=True)

    def size(self, window):
        return subprocess.run([self.x_tool, "size", window], capture_output=True, text=True,
                              check=True).stdout.split()

    def geometry(self, window):
        """The window's place on the screen and its size: x, y, width, height."""
        return [int(value) for value in subprocess.run(
            [self.x_tool, "geometry", window], capture_output=True, text=True,
            check=True).stdout.split()]

    def resize(self, window, width, height):
        subprocess.run(["xdotool", "windowsize", "--sync", window, str(width), str(height)],
                       check=True)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True)


def screen_size():
    width, height = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                   text=True, check=True).stdout.split()
    return int(width), int(height)


def texts(dialog):
    return [label for label in dialog["labels"] if label]


def button_names(dialog):
    """The dialog's buttons from left to right."""
    return [b["name"] for b in sorted(dialog["buttons"], key=lambda b: (b["x"], b["y"]))]


def button(dialog, name):
    for candidate in sorted(dialog["buttons"], key=lambda b: (b["x"], b["y"])):
        if candidate["name"] == name:
            return candidate
    fail("the dialog has no button %r: %s" % (name, button_names(dialog)))
