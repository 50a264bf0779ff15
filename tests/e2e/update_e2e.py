#!/usr/bin/env python3
"""End-to-end checks of the update flow of the real shell (run inside dbus-run-session and
xvfb-run).

The test build asks https://127.0.0.1:27811/storage/v1/object/public/desktop-releases/
latest-{{target}}.json for releases, trusts the fixtures' test CA and verifies packages with the
fixtures' signing key. Each case serves a release manifest and packages from the local release
server (tests/support/release_server.py) with the fixture certificate, starts the shell on a
local listings page (127.0.0.1:27810), answers its dialogs as a person would and checks what the
program wrote, showed, downloaded and started.
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

from e2e_desktop import (Desktop, button_names, check, fail, screen_size, texts,
                         wait_for_window, wait_until, wait_window_gone, windows_titled)
from page_server import PageServer

RELEASE_PORT = 27811
RELEASE_ORIGIN = "https://127.0.0.1:%d" % RELEASE_PORT
MANIFEST_PATH = "/storage/v1/object/public/desktop-releases/latest-linux.json"
PACKAGE_PATH = "/packages/Zelvo-1.3.0.zip"
MISSING_PACKAGE_PATH = "/packages/missing.zip"
APPLICATION = "zelvo"
MAIN_TITLE = "Zelvo"
QUESTION_TITLE = "Update available"
QUESTION = ("A new version of Zelvo (1.3.0) is available. Install it now? "
            "The app will restart.")
FAILURE_TITLE = "Update failed"
NOT_FOUND_TEXT = "`Download request failed with status: 404 Not Found`"
OTHER_KEY_TEXT = "The signature was created with a different key than the one provided"
TAMPERED_TEXT = "The signature verification failed"
CHECK_FAILED_PREFIX = "update check failed: "
UNREACHABLE_LINE = ("update check failed: error sending request for url (%s%s)\n"
                    % (RELEASE_ORIGIN, MANIFEST_PATH))
# The shell reaches the local servers directly, whatever proxies the machine has.
PROXY_VARIABLES = {"all_proxy", "http_proxy", "https_proxy", "no_proxy"}
LAUNCH_ARGUMENTS = ["--profile", "two words", "/flag"]
# The shell's redirections that close standard input, output and error.
CLOSING = {0: "<&-", 1: ">&-", 2: "2>&-"}
# Nothing listens on this port in the test's own network namespace: a connection is refused.
CLOSED_PORT = 27812
ELLIPSIS = "\u2026"
# A dialog lies on the screen, at least MIN_DIALOG_WIDTH wide, appears within
# DIALOG_APPEARS_SECONDS of what it follows and closes within DIALOG_CLOSES_SECONDS of Escape.
MIN_DIALOG_WIDTH = 300
DIALOG_APPEARS_SECONDS = 5.0
DIALOG_CLOSES_SECONDS = 3.0
# A shortened text still shows at least this many of its first characters.
MIN_SHOWN_CHARACTERS = 200
# Time given to a task that has ended to show or write anything more; a task that went on
# would show its next dialog or line well within it.
SETTLE_SECONDS = 3.0

PAGE = b"""<!doctype html><html><head><title>listings</title></head>
<body style='background:#5dade2'><h1>Zelvo e2e listings</h1><script>
(async function () {
  const documentId = Math.random().toString(36).slice(2);
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  for (;;) {
    const query = new URLSearchParams({ document: documentId, width: innerWidth,
      height: innerHeight, marker: window.__ZELVO_DESKTOP__ === true });
    const answer = await (await fetch("/ping?" + query)).text();
    if (answer === "reload") { location.reload(); return; }
    await pause(100);
  }
})();
</script></body></html>"""


class PagePings:
    """What the listings page reports every 100 ms while its scripts run, and the command its
    next report is answered with."""

    def __init__(self):
        self.lock = threading.Lock()
        self.pings = []
        self.command = ""

    def answer(self, ping):
        with self.lock:
            self.pings.append(ping)
            command, self.command = self.command, ""
        return command.encode()

    def count(self):
        with self.lock:
            return len(self.pings)

    def since(self, count):
        with self.lock:
            return list(self.pings[count:])


class ReleaseServer:
    def __init__(self, script, fixtures, folder, routes):
        self.routes_file = os.path.join(folder, "routes.json")
        self.log_file = os.path.join(folder, "requests.jsonl")
        with open(self.routes_file, "w", encoding="utf-8") as out:
            json.dump(routes, out)
        self.process = subprocess.Popen(
            ["python3", script, "--port", str(RELEASE_PORT),
             "--cert", os.path.join(fixtures, "server.pem"),
             "--key", os.path.join(fixtures, "server.key"),
             "--routes", self.routes_file, "--log", self.log_file],
            stdout=subprocess.PIPE, text=True)
        port = self.process.stdout.readline().strip()
        if port != str(RELEASE_PORT):
            fail("the release server did not start on port %d" % RELEASE_PORT)

    def targets(self):
        if not os.path.exists(self.log_file):
            return []
        with open(self.log_file, encoding="utf-8") as log:
            return [json.loads(line)["target"] for line in log if line.strip()]

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Package:
    """A zip archive holding a stored setup.exe script that records how it was started."""

    def __init__(self, folder, fixtures):
        self.folder = folder
        self.record = os.path.join(folder, "installer-record.txt")
        setup = os.path.join(folder, "setup.exe")
        with open(setup, "w", encoding="utf-8") as out:
            out.write("#!/bin/sh\n"
                      "{ printf '%%s\\n' \"$0\"; for a in \"$@\"; do printf '%%s\\n' \"$a\"; done; }"
                      " > '%s.partial' && mv '%s.partial' '%s'\n"
                      % (self.record, self.record, self.record))
        os.chmod(setup, 0o755)
        self.path = os.path.join(folder, "Zelvo-1.3.0.zip")
        subprocess.run(["zip", "-0", "-j", "-q", self.path, setup], check=True)
        self.fixtures = fixtures

    def signature(self, key_name="signing.key", signed_path=None):
        """The Base64 text of the minisign signature file, made by the real minisign."""
        signed_path = signed_path or self.path
        signature_file = signed_path + ".minisig"
        subprocess.run(["minisign", "-S", "-s", os.path.join(self.fixtures, key_name),
                        "-m", signed_path, "-x", signature_file, "-t", "Zelvo 1.3.0"],
                       check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        with open(signature_file, "rb") as signature:
            return base64.b64encode(signature.read()).decode()

    def tampered_copy(self):
        tampered = os.path.join(self.folder, "tampered.zip")
        shutil.copyfile(self.path, tampered)
        with open(tampered, "r+b") as data:
            data.seek(40)
            byte = data.read(1)
            data.seek(40)
            data.write(bytes([byte[0] ^ 0xFF]))
        return tampered


def manifest_route(version, download_path, signature, delay=0):
    return {"path": MANIFEST_PATH, "delay": delay, "json": {
        "version": version, "notes": "Faster listings", "pub_date": "2026-01-15T10:00:00Z",
        "platforms": {"linux-x86_64": {"url": RELEASE_ORIGIN + download_path,
                                       "signature": signature}}}}


class Run:
    """One start of the shell with its servers, folders and helpers."""

    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.desktop = Desktop(args.reader, args.x_tool)
        package_folder = os.path.join(work, "package-files")
        os.makedirs(package_folder)
        self.package = Package(package_folder, args.fixtures)
        self.temp = os.path.join(work, "tmp")
        os.makedirs(self.temp)
        self.stderr_path = os.path.join(work, "stderr.txt")
        self.release = None
        self.shell = None
        self.pings = PagePings()
        self.page = PageServer({"/listings": PAGE, "/ping": self.pings.answer}).start()

    def serve(self, routes):
        self.release = ReleaseServer(self.args.server, self.args.fixtures, self.work, routes)

    def start(self, arguments=(), closed=()):
        home = os.path.join(self.work, "home")
        environment = {name: value for name, value in os.environ.items()
                       if name.lower() not in PROXY_VARIABLES}
        environment.update({
            "HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"), "TMPDIR": self.temp,
            # Xvfb has no GPU: WebKit's DMA-BUF renderer would leave the view unpainted.
            "WEBKIT_DISABLE_DMABUF_RENDERER": "1"})
        if closed:
            # As some launchers leave it: started with these standard descriptors closed.
            closing = " ".join(CLOSING[descriptor] for descriptor in closed)
            self.shell = subprocess.Popen(["sh", "-c", 'exec "$@" ' + closing, "sh",
                                           self.args.shell, *arguments], env=environment)
            return wait_for_window(MAIN_TITLE, self.shell)
        with open(self.stderr_path, "w") as stderr:
            self.shell = subprocess.Popen([self.args.shell, *arguments], env=environment,
                                          stderr=stderr, stdin=subprocess.DEVNULL)
        return wait_for_window(MAIN_TITLE, self.shell)

    def descriptor_targets(self, descriptors):
        """What the shell's descriptors lead to, read while it runs."""
        return {descriptor: os.readlink("/proc/%d/fd/%d" % (self.shell.pid, descriptor))
                for descriptor in descriptors}

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8") as written:
            return written.read()

    def print_program_output(self):
        """Shows a failed case what the program wrote to its standard error stream."""
        if os.path.exists(self.stderr_path):
            print("the program's standard error stream:\n" + self.stderr(), flush=True)

    def requested(self, target):
        return self.release is not None and target in self.release.targets()

    def wait_for_request(self, target):
        wait_until(lambda: self.requested(target), "the request for " + target,
                   process=self.shell)

    def question(self, read=True):
        window = wait_for_window(QUESTION_TITLE, self.shell)
        if not read:
            return window
        dialog = self.desktop.wait_for_dialog(APPLICATION, self.shell)
        check(texts(dialog) == [QUESTION], "the question reads %r" % QUESTION)
        check(button_names(dialog) == ["Cancel", "OK"], "the question has Cancel and OK")
        check(dialog["name"] == "Information" and dialog["icons"] == ["Information"],
              "the question shows the information icon")
        return window

    def failure_report(self, text):
        window = wait_for_window(FAILURE_TITLE, self.shell)
        check(self.stderr() == "update install failed: %s\n" % text,
              "the standard error stream had its one line before the dialog")
        dialog = self.desktop.wait_for_dialog(APPLICATION, self.shell)
        check(texts(dialog) == ["Update failed to install: " + text],
              "the failure report reads 'Update failed to install: %s'" % text)
        check(button_names(dialog) == ["OK"], "the failure report has one OK button")
        return window

    def screenshot(self, name):
        # The page has been running for a while, so the window behind the dialog shows it.
        wait_until(lambda: self.pings.count() >= 5, "the page to run", process=self.shell)
        os.makedirs(self.args.artifacts, exist_ok=True)
        path = os.path.join(self.args.artifacts, name)
        self.desktop.screenshot(path)
        check(os.path.getsize(path) > 0, "screenshot kept at " + path)

    def settled_without_dialog(self):
        time.sleep(SETTLE_SECONDS)
        check(self.shell.poll() is None, "the shell keeps running")
        check(not windows_titled(QUESTION_TITLE) and not windows_titled(FAILURE_TITLE),
              "no dialog is open")

    def close_and_expect_exit(self, window):
        self.desktop.close(window)
        try:
            status = self.shell.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("the process did not end after its window was closed")
        check(status == 0, "closing the window ends the process with status 0")

    def stop(self):
        if self.shell is not None and self.shell.poll() is None:
            self.shell.kill()
            self.shell.wait()
        if self.release is not None:
            self.release.stop()
        self.page.stop()


def case_no_update(run):
    run.serve([manifest_route("1.2.1", PACKAGE_PATH, run.package.signature())])
    window = run.start()
    run.wait_for_request(MANIFEST_PATH)
    run.settled_without_dialog()
    check(run.stderr() == "", "nothing is written to the standard error stream: %r" % run.stderr())
    run.close_and_expect_exit(window)


def check_page_answers_while_open(run, main_window):
    seen = run.pings.count()
    reported = wait_until(lambda: run.pings.count() >= seen + 5,
                          "the page to go on reporting", process=run.shell)
    check(reported, "the page's scripts keep running while the question is open")
    documents = {ping["document"] for ping in run.pings.since(0)}
    seen = run.pings.count()
    run.pings.command = "reload"
    reloaded = wait_until(lambda: [p for p in run.pings.since(seen)
                                   if p["document"] not in documents and p["marker"] == "true"],
                          "a reloaded document with the marker", process=run.shell)
    check(reloaded, "a reload while the question is open gets the marker script evaluated")
    run.desktop.resize(main_window, 1100, 700)
    seen = run.pings.count()
    wait_until(lambda: [p for p in run.pings.since(seen)
                        if p["width"] == "1100" and p["height"] == "700"],
               "the page to see the new size", process=run.shell)
    check(run.desktop.size(main_window) == ["1100", "700"],
          "the main window is resized to 1100x700 while the question is open")


def declined_question(run, answer, screenshot=None, responsiveness=False):
    run.serve([manifest_route("1.3.0", PACKAGE_PATH, run.package.signature()),
               {"path": PACKAGE_PATH, "body_file": run.package.path}])
    window = run.start()
    question = run.question()
    if screenshot:
        run.screenshot(screenshot)
    if responsiveness:
        check_page_answers_while_open(run, window)
    answer(question)
    wait_window_gone(question)
    run.settled_without_dialog()
    check(run.stderr() == "", "nothing is written to the standard error stream: %r" % run.stderr())
    check(not run.requested(PACKAGE_PATH), "nothing is downloaded")
    check(os.listdir(run.temp) == [], "no update folder is made")
    run.close_and_expect_exit(window)


def case_question_cancel(run):
    def click_cancel(question):
        dialog = run.desktop.wait_for_dialog(APPLICATION, run.shell)
        cancel = [b for b in dialog["buttons"] if b["name"] == "Cancel"][0]
        run.desktop.click(cancel)
    declined_question(run, click_cancel, screenshot="update-question.png", responsiveness=True)


def case_question_escape(run):
    declined_question(run, lambda question: run.desktop.press(question, "Escape"))


def case_question_close_box(run):
    declined_question(run, run.desktop.close)


def case_install(run):
    run.serve([manifest_route("1.3.0", PACKAGE_PATH, run.package.signature()),
               {"path": PACKAGE_PATH, "body_file": run.package.path}])
    window = run.start(LAUNCH_ARGUMENTS)
    question = run.question()
    check(windows_titled(MAIN_TITLE) == [window], "the main window is open")
    run.desktop.press(question, "Return")
    status = run.shell.wait(timeout=60)
    check(status == 0, "the hand-off ends the process with status 0")
    check(run.release.targets().count(PACKAGE_PATH) == 1, "the package was downloaded once")
    wait_until(lambda: os.path.exists(run.package.record), "the installer to start")
    with open(run.package.record, encoding="utf-8") as record:
        started = record.read().split("\n")[:-1]
    folders = os.listdir(run.temp)
    check(len(folders) == 1 and folders[0].startswith("Zelvo-1.3.0-updater-")
          and len(folders[0]) == len("Zelvo-1.3.0-updater-") + 6,
          "the update folder %s is in the temporary folder" % folders)
    check(started[0] == os.path.join(run.temp, folders[0], "setup.exe"),
          "the extracted setup.exe was started")
    check(started[1:] == ["/P", "/R", "/UPDATE", "/ARGS"] + LAUNCH_ARGUMENTS,
          "the installer got its passive-mode arguments and the program's own: %s" % started[1:])
    check(run.stderr() == "", "nothing is written to the standard error stream: %r" % run.stderr())


def failed_install(run, routes, text, answer_key, screenshot=None):
    run.serve(routes)
    window = run.start()
    # The question's texts are checked in the cases that decline it; reading it here would make
    # GTK's accessibility bridge log criticals when the failure report is read after it.
    run.desktop.press(run.question(read=False), "Return")
    report = run.failure_report(text)
    if screenshot:
        run.screenshot(screenshot)
    run.desktop.press(report, answer_key)
    wait_window_gone(report)
    run.settled_without_dialog()
    check(run.stderr() == "update install failed: %s\n" % text,
          "exactly one line was written to the standard error stream: %r" % run.stderr())
    check(windows_titled(MAIN_TITLE) == [window], "the main window is still open")
    run.close_and_expect_exit(window)


def case_download_404_ok(run):
    failed_install(run, [manifest_route("1.3.0", MISSING_PACKAGE_PATH, run.package.signature())],
                   NOT_FOUND_TEXT, "Return", screenshot="update-failed.png")


def case_download_404_escape(run):
    failed_install(run, [manifest_route("1.3.0", MISSING_PACKAGE_PATH, run.package.signature())],
                   NOT_FOUND_TEXT, "Escape")


def case_signature_other_key(run):
    failed_install(run, [manifest_route("1.3.0", PACKAGE_PATH,
                                        run.package.signature("other-signing.key")),
                         {"path": PACKAGE_PATH, "body_file": run.package.path}],
                   OTHER_KEY_TEXT, "Return")


def case_tampered_package(run):
    signature = run.package.signature()
    failed_install(run, [manifest_route("1.3.0", PACKAGE_PATH, signature),
                         {"path": PACKAGE_PATH, "body_file": run.package.tampered_copy()}],
                   TAMPERED_TEXT, "Return")


def case_unreachable(run):
    window = run.start()
    wait_until(lambda: run.stderr(), "the failure line", process=run.shell)
    run.settled_without_dialog()
    check(run.stderr() == UNREACHABLE_LINE, "exactly one line: %r" % UNREACHABLE_LINE)
    run.close_and_expect_exit(window)


def case_close_while_checking(run):
    run.serve([manifest_route("1.3.0", PACKAGE_PATH, run.package.signature(), delay=600)])
    window = run.start()
    run.wait_for_request(MANIFEST_PATH)
    run.desktop.close(window)
    try:
        status = run.shell.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the process did not end while the check was still waiting")
    check(status == 0, "closing the window during the check ends the process with status 0")
    check(run.stderr() == "", "nothing is written to the standard error stream: %r" % run.stderr())


def case_close_during_question(run):
    run.serve([manifest_route("1.3.0", PACKAGE_PATH, run.package.signature()),
               {"path": PACKAGE_PATH, "body_file": run.package.path}])
    window = run.start()
    run.question(read=False)
    run.desktop.close(window)
    try:
        status = run.shell.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the process did not end while the question was open")
    check(status == 0, "closing the main window while the question is open ends the process "
          "with status 0")
    check(not run.requested(PACKAGE_PATH), "nothing is downloaded")
    check(run.stderr() == "", "nothing is written to the standard error stream: %r" % run.stderr())


def check_on_null_device(targets):
    for descriptor, target in sorted(targets.items()):
        check(target == os.devnull, "descriptor %d of the shell was on %s: %r"
              % (descriptor, os.devnull, target))


def closed_streams_check_failed(run, closed):
    run.serve([{"path": MANIFEST_PATH, "body": "this is not JSON"}])
    window = run.start(closed=closed)
    run.wait_for_request(MANIFEST_PATH)
    # The check's failure line goes nowhere; the window goes on as without it.
    run.settled_without_dialog()
    targets = run.descriptor_targets(closed)
    run.close_and_expect_exit(window)
    check_on_null_device(targets)


def closed_streams_download_failed(run, closed):
    run.serve([manifest_route("1.3.0", MISSING_PACKAGE_PATH, run.package.signature())])
    window = run.start(closed=closed)
    run.desktop.press(run.question(read=False), "Return")
    report = wait_for_window(FAILURE_TITLE, run.shell)
    dialog = run.desktop.wait_for_dialog(APPLICATION, run.shell)
    check(texts(dialog) == ["Update failed to install: " + NOT_FOUND_TEXT],
          "the failure report shows its text")
    targets = run.descriptor_targets(closed)
    run.desktop.press(report, "Return")
    wait_window_gone(report)
    run.settled_without_dialog()
    run.close_and_expect_exit(window)
    check_on_null_device(targets)


def check_dialog_on_screen(run, window, text):
    """The dialog lies on the screen, at least MIN_DIALOG_WIDTH wide, with its buttons on the
    screen and the beginning of the text: the text whole, or a beginning of it and the ellipsis.
    Gives the dialog as read and the text it shows."""
    screen_width, screen_height = screen_size()
    x, y, width, height = run.desktop.geometry(window)
    check(0 <= x and 0 <= y and x + width <= screen_width and y + height <= screen_height,
          "the dialog (%dx%d at %d,%d) lies on the %dx%d screen"
          % (width, height, x, y, screen_width, screen_height))
    check(width >= MIN_DIALOG_WIDTH, "the dialog is %d px wide, at least %d"
          % (width, MIN_DIALOG_WIDTH))
    dialog = run.desktop.wait_for_dialog(APPLICATION, run.shell)
    for shown in dialog["buttons"]:
        check(shown["width"] > 0 and shown["height"] > 0 and 0 <= shown["x"]
              and shown["x"] + shown["width"] <= screen_width and 0 <= shown["y"]
              and shown["y"] + shown["height"] <= screen_height,
              "the button %s lies on the screen: %s" % (shown["name"], shown))
    shown = texts(dialog)
    check(len(shown) == 1, "the dialog shows one text")
    whole = shown[0] == text
    beginning = shown[0].endswith(ELLIPSIS) and text.startswith(shown[0][:-len(ELLIPSIS)])
    check(shown[0].startswith(text[:MIN_SHOWN_CHARACTERS]) and (whole or beginning),
          "the dialog shows the text or its beginning with an ellipsis: %r" % shown[0][:80])
    return dialog, shown[0]


def close_with_escape(run, window):
    run.desktop.press(window, "Escape")
    pressed = time.monotonic()
    wait_window_gone(window, DIALOG_CLOSES_SECONDS)
    check(time.monotonic() - pressed <= DIALOG_CLOSES_SECONDS,
          "the dialog closed within %s s of Escape" % DIALOG_CLOSES_SECONDS)


def long_version_question(run, length):
    version = "1.3.0-" + "x" * (length - len("1.3.0-"))
    run.serve([manifest_route(version, PACKAGE_PATH, run.package.signature()),
               {"path": PACKAGE_PATH, "body_file": run.package.path}])
    window = run.start()
    run.wait_for_request(MANIFEST_PATH)
    answered = time.monotonic()
    question = wait_for_window(QUESTION_TITLE, run.shell)
    check(time.monotonic() - answered <= DIALOG_APPEARS_SECONDS,
          "the question appeared within %s s of the manifest" % DIALOG_APPEARS_SECONDS)
    text = QUESTION.replace("1.3.0", version)
    dialog, shown = check_dialog_on_screen(run, question, text)
    check(button_names(dialog) == ["Cancel", "OK"], "the question has Cancel and OK")
    close_with_escape(run, question)
    run.settled_without_dialog()
    check(run.stderr() == "", "nothing is written to the standard error stream: %r"
          % run.stderr()[:200])
    check(not run.requested(PACKAGE_PATH), "nothing is downloaded")
    run.close_and_expect_exit(window)
    return shown


def case_version_1000_characters(run):
    shown = long_version_question(run, 1000)
    check(not shown.endswith(ELLIPSIS), "the question's text is shown whole")


def case_version_1000000_characters(run):
    shown = long_version_question(run, 1000000)
    check(shown.endswith(ELLIPSIS), "the question's text is shortened")


def case_long_failure_text(run):
    prefix = "https://127.0.0.1:%d/packages/" % CLOSED_PORT
    address = prefix + "a" * (900000 - len(prefix))
    text = "error sending request for url (%s)" % address
    route = manifest_route("1.3.0", PACKAGE_PATH, run.package.signature())
    route["json"]["platforms"]["linux-x86_64"]["url"] = address
    run.serve([route])
    window = run.start()
    run.desktop.press(run.question(read=False), "Return")
    answered = time.monotonic()
    report = wait_for_window(FAILURE_TITLE, run.shell)
    check(time.monotonic() - answered <= DIALOG_APPEARS_SECONDS,
          "the failure report appeared within %s s of the answer" % DIALOG_APPEARS_SECONDS)
    check(run.stderr() == "update install failed: %s\n" % text,
          "the standard error stream has the whole line before the dialog")
    dialog, shown = check_dialog_on_screen(run, report, "Update failed to install: " + text)
    check(shown.endswith(ELLIPSIS), "the failure report's text is shortened")
    check(button_names(dialog) == ["OK"], "the failure report has one OK button")
    close_with_escape(run, report)
    run.settled_without_dialog()
    check(run.stderr() == "update install failed: %s\n" % text,
          "exactly one line was written to the standard error stream")
    run.close_and_expect_exit(window)


CASES = {
    "no-update": case_no_update,
    "question-cancel": case_question_cancel,
    "question-escape": case_question_escape,
    "question-close-box": case_question_close_box,
    "install": case_install,
    "download-404-ok": case_download_404_ok,
    "download-404-escape": case_download_404_escape,
    "signature-other-key": case_signature_other_key,
    "tampered-package": case_tampered_package,
    "unreachable": case_unreachable,
    "close-while-checking": case_close_while_checking,
    "close-during-question": case_close_during_question,
    "closed-error-check-failed": lambda run: closed_streams_check_failed(run, [2]),
    "closed-error-download-failed": lambda run: closed_streams_download_failed(run, [2]),
    "closed-streams-check-failed": lambda run: closed_streams_check_failed(run, [0, 1, 2]),
    "closed-streams-download-failed":
        lambda run: closed_streams_download_failed(run, [0, 1, 2]),
    "version-1000-characters": case_version_1000_characters,
    "version-1000000-characters": case_version_1000000_characters,
    "long-failure-text": case_long_failure_text,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--x-tool", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        run = Run(args, work)
        try:
            CASES[args.case](run)
        except SystemExit:
            run.print_program_output()
            raise
        finally:
            run.stop()


if __name__ == "__main__":
    main()
