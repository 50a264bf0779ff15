#!/usr/bin/env python3
"""End-to-end checks of the real shell under Xvfb (run inside xvfb-run).

The test build's start address is http://127.0.0.1:27810/listings. A local page server serves
test pages there that run their checks in the real web view and post the results back; the test
reads the window's X11 properties, keeps a screenshot and closes the window as a window manager
would.
"""
import argparse
import json
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

from page_server import PAGE_PORT, PageServer, Reply

RESULT_DEADLINE = 90.0

PAGE_SCRIPT = r"""
(async function () {
  const step = %(step)s;
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function markerSeen() {
    for (let i = 0; i < 200 && window.__ZELVO_DESKTOP__ !== true; i++) { await pause(25); }
    return window.__ZELVO_DESKTOP__ === true;
  }
  async function refusal(promise) {
    try { await promise; return "resolved"; } catch (error) { return String(error); }
  }
  const result = { step: step, origin: location.origin, marker: await markerSeen() };
  if (step === "first") {
    result.alertResult = String(alert("x"));
    const answer = confirm("x");
    result.confirmIsPromise = answer instanceof Promise;
    result.confirmRejection = await refusal(answer);
    const invoke = window.__ZELVO_INTERNALS__.invoke;
    result.messageRejection = await refusal(invoke("plugin:dialog|message", { message: "x" }));
    result.appCommandRejection = await refusal(invoke("greet", {}));
    result.promptUntouched = String(window.prompt).includes("[native code]");
    localStorage.setItem("visited", "yes");
    document.cookie = "visited=yes; max-age=3600";
  }
  await fetch("/results", { method: "POST", body: JSON.stringify(result) });
  if (step === "first") {
    sessionStorage.setItem("reloaded", "yes");
    location.reload();
  } else if (step === "reloaded") {
    location.href = "http://localhost:%(port)d/second";
  }
})();
"""

FIRST_STEP = '(sessionStorage.getItem("reloaded") ? "reloaded" : "first")'


def page(step_expression):
    script = PAGE_SCRIPT % {"step": step_expression, "port": PAGE_PORT}
    return ("<!doctype html><html><head><title>listings</title></head>"
            "<body style='background:#f4d03f'><h1>Zelvo e2e listings</h1>"
            "<script>" + script + "</script></body></html>").encode()


HOSTILE_SCRIPT = r"""
(async function () {
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const handler = window.webkit.messageHandlers.zelvoIpc;
  const invoke = window.__ZELVO_INTERNALS__.invoke;
  function nested(depth, kind) {
    let value = 1;
    for (let i = 0; i < depth; i++) { value = kind === "array" ? [value] : { a: value }; }
    return value;
  }
  // 41 objects, each but the last holding the next one twice: 2^40 paths from the top.
  function shared(depth) {
    let value = {};
    for (let i = 0; i < depth; i++) { value = { a: value, b: value }; }
    return value;
  }
  async function refusal(promise) {
    try { await promise; return "resolved"; } catch (error) { return String(error); }
  }
  // A dropped call is never answered; a message the web engine itself refuses to pass on is not
  // either. Either way the page goes on after a while.
  const settled = (promise) => Promise.race([promise.then(() => "answered", String), pause(3000)]);
  const result = { forged: [] };
  for (const depth of %(depths)s) {
    for (const kind of ["array", "object"]) {
      const forged = { cmd: "plugin:dialog|message", id: 1, key: "forged", payload: nested(depth, kind) };
      result.forged.push(await settled(handler.postMessage(forged)));
    }
  }
  result.deep = await refusal(invoke("plugin:dialog|message", nested(%(keyed_depth)d, "array")));
  result.shared = await refusal(invoke("plugin:dialog|message", shared(40)));
  result.typedArray = await refusal(invoke("plugin:dialog|message", new Uint8Array(%(typed_length)d)));
  result.marker = window.__ZELVO_DESKTOP__ === true;
  result.refusal = await refusal(invoke("plugin:dialog|message", { message: "x" }));
  await fetch("/results", { method: "POST", body: JSON.stringify(result) });
})();
"""
FORGED_DEPTHS = [5000, 15000, 20000, 100000]
KEYED_DEPTH = 20000
TYPED_ARRAY_LENGTH = 2000000

# Forged calls posted straight to the message handler, each of which the shell answers with
# nothing and one line on its standard error stream: far more lines than a pipe holds.
FORGED_ROUNDS = 40
FORGED_PER_ROUND = 1000
FORGED_LOOP_SCRIPT = r"""
(async function () {
  const handler = window.webkit.messageHandlers.zelvoIpc;
  const forged = { cmd: "plugin:dialog|message", id: 1, key: "forged", payload: {} };
  for (let round = 0; round < %(rounds)d; round++) {
    await Promise.all(Array.from({ length: %(per_round)d }, () => handler.postMessage(forged)));
  }
  const result = {};
  try {
    await window.__ZELVO_INTERNALS__.invoke("plugin:dialog|message", { message: "x" });
    result.refusal = "resolved";
  } catch (error) { result.refusal = String(error); }
  await fetch("/results", { method: "POST", body: JSON.stringify(result) });
})();
"""

# The hot loop's result, the same loop run in Python once.
HOT_LOOP_SUM = 12810
SCRIPT_HEAVY_SCRIPT = r"""
(async function () {
  const result = {};
  let sum = 0;
  for (let i = 0; i < 20000000; i++) { sum = (sum + i * 7) % 1000003; }
  result.loop = sum;
  let kept = 0;
  for (let round = 0; round < 50; round++) {
    const objects = [];
    for (let i = 0; i < 20000; i++) { objects.push({ index: i, text: "item " + i }); }
    kept += objects.length;
  }
  result.allocated = kept;
  // A WebAssembly load past the end of its memory traps inside the engine's fault handling.
  const bytes = new Uint8Array([0,97,115,109,1,0,0,0,1,6,1,96,1,127,1,127,3,2,1,0,5,3,1,0,1,
    7,8,1,4,108,111,97,100,0,0,10,9,1,7,0,32,0,40,2,0,11]);
  const load = new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports.load;
  for (let i = 0; i < 100000; i++) { load(i & 1023); }
  try { load(1 << 20); result.wasm = "no trap"; } catch (error) { result.wasm = error.constructor.name; }
  function recurse() { return recurse() + 1; }
  try { recurse(); result.recursion = "returned"; } catch (error) { result.recursion = error.constructor.name; }
  const refusals = await Promise.all(Array.from({ length: 200 }, (_, i) =>
    window.__ZELVO_INTERNALS__.invoke("plugin:dialog|message", { message: "m" + i })
      .then(() => "resolved", String)));
  result.refusals = refusals.filter((text) => text === "Command plugin:dialog|message not allowed by ACL").length;
  result.marker = window.__ZELVO_DESKTOP__ === true;
  await fetch("/results", { method: "POST", body: JSON.stringify(result) });
})();
"""


# A page whose loading finishes only after the shell has answered one of its calls: the shell's
# web engine has then made its first script context, and with it set up its fault handlers.
ANSWERED_PATH = "/answered"
AFTER_ANSWER_PATH = "/after-answer.png"
LOADS_AFTER_AN_ANSWER = ("<!doctype html><html><head><script>"
                         "window.__ZELVO_INTERNALS__.invoke('plugin:dialog|message', {message: 'x'})"
                         ".catch(() => fetch('%s'));</script></head>"
                         "<body><img src='%s'></body></html>" % (ANSWERED_PATH, AFTER_ANSWER_PATH)
                         ).encode()


def script_page(script):
    return ("<!doctype html><html><head><title>listings</title></head><body>"
            "<script>" + script + "</script></body></html>").encode()


WINDOW_PAGES = {"/listings": page(FIRST_STEP), "/second": page('"second"')}


def loads_after_an_answer(answered):
    """The pages of LOADS_AFTER_AN_ANSWER; answered is set once the page has had its answer."""
    def note_answer(query):
        answered.set()
        return b""

    def after_answer(query):
        answered.wait(RESULT_DEADLINE)
        return b""
    return {"/listings": LOADS_AFTER_AN_ANSWER, ANSWERED_PATH: note_answer,
            AFTER_ANSWER_PATH: after_answer}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message)


def isolated_environment(home):
    environment = dict(os.environ)
    environment["HOME"] = home
    environment["XDG_DATA_HOME"] = os.path.join(home, "data")
    environment["XDG_CACHE_HOME"] = os.path.join(home, "cache")
    environment["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    # Xvfb has no GPU: WebKit's DMA-BUF renderer would leave the view unpainted in screenshots.
    environment["WEBKIT_DISABLE_DMABUF_RENDERER"] = "1"
    return environment


def shell_ended(shell, what):
    """Fails with the ended shell's status and what it wrote to its standard error stream."""
    fail("the shell ended (status %s) %s; its standard error stream:\n%s"
         % (shell.returncode, what, shell.stderr.read()))


def find_window(shell):
    deadline = time.monotonic() + RESULT_DEADLINE
    while time.monotonic() < deadline:
        if shell.poll() is not None:
            shell_ended(shell, "before its window appeared")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zelvo$"],
                               capture_output=True, text=True)
        ids = found.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    fail("no window titled Zelvo appeared")


def next_result(server, shell):
    deadline = time.monotonic() + RESULT_DEADLINE
    while time.monotonic() < deadline:
        try:
            return server.results.get(timeout=0.5)
        except queue.Empty:
            if shell.poll() is not None:
                shell_ended(shell, "while a page was running")
    fail("the page posted no result")


def x_tool(args, command, window):
    return subprocess.run([args.x_tool, command, window], capture_output=True, text=True,
                          check=True).stdout.split()


def run_window_case(args):
    server = PageServer(WINDOW_PAGES).start()
    os.makedirs(args.artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory() as home:
        environment = isolated_environment(home)
        shell = subprocess.Popen([args.shell], env=environment, stderr=subprocess.PIPE, text=True)
        try:
            first = next_result(server, shell)
            check(first["step"] == "first" and first["origin"] == "http://127.0.0.1:%d" % PAGE_PORT,
                  "the window opened the start address")
            check(first["marker"] is True, "the page sees window.__ZELVO_DESKTOP__ === true")
            check(first["alertResult"] == "undefined", "alert returns at once without a dialog")
            check(first["confirmIsPromise"] is True, "confirm returns a promise")
            check(first["confirmRejection"] == "Command plugin:dialog|confirm not allowed by ACL",
                  "confirm is rejected with the refusal text")
            check(first["messageRejection"] == "Command plugin:dialog|message not allowed by ACL",
                  "a direct dialog message call is refused")
            check(first["appCommandRejection"] == "Command greet not allowed by ACL",
                  "an application command from the page is refused")
            check(first["promptUntouched"] is True, "prompt is the web view's own")

            reloaded = next_result(server, shell)
            check(reloaded["step"] == "reloaded" and reloaded["marker"] is True,
                  "the marker is set again after a reload")
            second = next_result(server, shell)
            check(second["origin"] == "http://localhost:%d" % PAGE_PORT and second["marker"] is True,
                  "the marker is set in a document of a second origin")

            window = find_window(shell)
            size = x_tool(args, "size", window)
            check(size == ["1400", "900"], "the content is 1400x900 (%s)" % "x".join(size))
            check(x_tool(args, "min-size", window) == ["900", "600"],
                  "the window cannot be sized below 900x600")
            screenshot = os.path.join(args.artifacts, "window.png")
            subprocess.run(["import", "-window", "root", screenshot], check=True)
            check(os.path.getsize(screenshot) > 0, "screenshot kept at " + screenshot)
            data_folder = os.path.join(environment["XDG_DATA_HOME"], "com.zelvoworks.app")
            check(os.path.isdir(data_folder), "web-view data lives under " + data_folder)

            x_tool(args, "close", window)
            status = shell.wait(timeout=RESULT_DEADLINE)
            check(status == 0, "closing the window ends the process with status 0")
        finally:
            if shell.poll() is None:
                shell.kill()
                shell.wait()
            server.stop()


class RunningShell:
    """The shell on a page server of its own, in a fresh home folder; ended when left."""

    def __init__(self, program, pages, fault=None):
        self.server = PageServer(pages)
        self.home = tempfile.TemporaryDirectory()
        self.environment = isolated_environment(self.home.name)
        if fault is not None:
            self.environment["ZELVO_INJECT_FAULT"] = fault
        self.program = program

    def __enter__(self):
        self.server.start()
        self.process = subprocess.Popen([self.program], env=self.environment,
                                        stderr=subprocess.PIPE, text=True)
        return self

    def __exit__(self, *exception):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.server.stop()
        self.home.cleanup()

    def close_window(self, args):
        window = find_window(self.process)
        x_tool(args, "close", window)
        try:
            status = self.process.wait(timeout=RESULT_DEADLINE)
        except subprocess.TimeoutExpired:
            fail("the process did not end after its window was closed")
        return status, self.process.stderr.read()


KEY_LINE = "page call dropped: it does not carry this shell's call key"
ACL_REFUSAL = "Command plugin:dialog|message not allowed by ACL"


def run_hostile_messages_case(args):
    script = HOSTILE_SCRIPT % {"depths": json.dumps(FORGED_DEPTHS), "keyed_depth": KEYED_DEPTH,
                               "typed_length": TYPED_ARRAY_LENGTH}
    with RunningShell(args.shell, {"/listings": script_page(script)}) as shell:
        result = next_result(shell.server, shell.process)
        check(len(result["forged"]) == 2 * len(FORGED_DEPTHS),
              "the page posted every forged message, nested %s deep" % FORGED_DEPTHS)
        check(result["deep"] == ACL_REFUSAL,
              "a call nested %d deep is refused by the gate" % KEYED_DEPTH)
        check(result["shared"] == ACL_REFUSAL,
              "a call whose payload shares its objects 40 levels deep is refused by the gate")
        check(result["typedArray"] == ACL_REFUSAL,
              "a call with a typed array of %d elements is refused by the gate" % TYPED_ARRAY_LENGTH)
        check(result["marker"] is True, "the page still sees the desktop marker")
        check(result["refusal"] == ACL_REFUSAL, "a call through the bridge is still answered")
        status, stderr = shell.close_window(args)
        check(status == 0, "closing the window ends the process with status 0")
    lines = stderr.splitlines()
    dropped_forged = lines.count(KEY_LINE)
    check(dropped_forged >= 2 * (len(FORGED_DEPTHS) - 1),
          "every forged message that reached the shell was dropped (%d)" % dropped_forged)
    shell_lines = [line for line in lines if line.startswith("page call")]
    check(shell_lines == [KEY_LINE] * dropped_forged,
          "the shell wrote no line but one per wrong-key call: %s" % sorted(set(shell_lines)))


def run_unread_error_stream_case(args):
    """Standard error is a pipe that nobody reads while the shell runs, as with a launcher that
    reads it only at the end."""
    script = FORGED_LOOP_SCRIPT % {"rounds": FORGED_ROUNDS, "per_round": FORGED_PER_ROUND}
    with RunningShell(args.shell, {"/listings": script_page(script)}) as shell:
        result = next_result(shell.server, shell.process)
        check(result["refusal"] == ACL_REFUSAL,
              "%d forged calls later a call through the bridge is still answered"
              % (FORGED_ROUNDS * FORGED_PER_ROUND))
        status, stderr = shell.close_window(args)
        check(status == 0, "closing the window ends the process with status 0")
    check(KEY_LINE in stderr.splitlines(), "the wrong-key lines reached the stream while it took them")


def run_script_heavy_case(args):
    with RunningShell(args.shell, {"/listings": script_page(SCRIPT_HEAVY_SCRIPT)}) as shell:
        result = next_result(shell.server, shell.process)
        check(result["loop"] == HOT_LOOP_SUM, "the hot loop computed its sum")
        check(result["allocated"] == 1000000, "a million objects were allocated and collected")
        check(result["wasm"] == "RuntimeError", "a WebAssembly load out of bounds traps")
        check(result["recursion"] == "RangeError", "runaway recursion in the page is the page's")
        check(result["refusals"] == 200, "200 bridge calls were each refused with the ACL text")
        check(result["marker"] is True, "the page sees the desktop marker")
        status, _ = shell.close_window(args)
        check(status == 0, "closing the window ends the process with status 0")


def web_processes(shell):
    """The web content processes among the shell's descendants."""
    parents = {}
    names = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                text = stat.read()
        except OSError:
            continue
        names[int(entry)] = text[text.index("(") + 1:text.rindex(")")]
        parents[int(entry)] = int(text[text.rindex(")") + 2:].split()[1])

    def descends(pid):
        while pid > 1:
            pid = parents.get(pid, 0)
            if pid == shell.pid:
                return True
        return False
    return [pid for pid, name in names.items() if name.startswith("WebKitWebProces") and descends(pid)]


def counted_page(script_of_load):
    """A start page that counts its loads; script_of_load(n) is the script of the nth load."""
    loads = []

    def listings(query):
        loads.append(time.monotonic())
        return Reply(script_page(script_of_load(len(loads))))
    return listings, loads


# A page that posts its load number and then a tick every half second; its first load leads the
# top document or a frame to an address whose server redirects it to a local file.
TICKING_SCRIPT = r"""
(function () {
  const load = %(load)d;
  const post = (result) => fetch("/results", { method: "POST", body: JSON.stringify(result) });
  post({ load: load });
  let tick = 0;
  setInterval(() => post({ load: load, tick: ++tick }), 500);
  if (load === 1) { setTimeout(() => { %(redirect)s }, 300); }
})();
"""
REDIRECTS = {
    "the page": 'location.href = "/to-file";',
    "a frame of the page": 'const frame = document.createElement("iframe"); '
                           'frame.src = "/to-file"; document.body.appendChild(frame);',
}
FILE_REDIRECT = Reply(status=302, headers={"Location": "file:///etc/passwd"})


def run_redirect_to_file_case(args):
    for what, redirect in REDIRECTS.items():
        listings, loads = counted_page(lambda load: TICKING_SCRIPT % {"load": load,
                                                                       "redirect": redirect})
        redirected = threading.Event()

        def to_file(query):
            redirected.set()
            return FILE_REDIRECT
        with RunningShell(args.shell, {"/listings": listings, "/to-file": to_file}) as shell:
            check(next_result(shell.server, shell.process) == {"load": 1}, "the page loaded")
            check(redirected.wait(RESULT_DEADLINE), "%s followed a redirect to file:" % what)
            time.sleep(2)
            while not shell.server.results.empty():
                shell.server.results.get()
            later = next_result(shell.server, shell.process)
            check("tick" in later, "the page's timers run after %s followed the redirect "
                  "(load %d of %d)" % (what, later["load"], len(loads)))
            status, _ = shell.close_window(args)
            check(status == 0, "closing the window ends the process with status 0")


# What the shell allows: this many reloads of the start address within a minute after its web
# content process ended.
RELOADS_PER_MINUTE = 3
RELOAD_DEADLINE = 10.0
QUIET_AFTER_BOUND = 15.0
LOAD_SCRIPT = 'fetch("/results", { method: "POST", body: JSON.stringify({ load: %d }) });'


def run_web_process_killed_case(args):
    """The test ends the page's web content process each time the page has loaded."""
    listings, loads = counted_page(lambda load: LOAD_SCRIPT % load)
    with RunningShell(args.shell, {"/listings": listings}) as shell:
        check(next_result(shell.server, shell.process) == {"load": 1}, "the page loaded")
        killed = 0
        last_change = time.monotonic()
        while time.monotonic() - last_change < QUIET_AFTER_BOUND:
            if shell.process.poll() is not None:
                shell_ended(shell, "while its web processes were being killed")
            if killed < len(loads):
                for pid in web_processes(shell.process):
                    os.kill(pid, signal.SIGKILL)
                killed = len(loads)
                last_change = time.monotonic()
                if len(loads) <= RELOADS_PER_MINUTE:
                    result = next_result(shell.server, shell.process)
                    check(result == {"load": killed + 1} and
                          time.monotonic() - last_change < RELOAD_DEADLINE,
                          "the start page was loaded again after its web process was killed")
                    continue
            time.sleep(0.1)
        check(len(loads) == 1 + RELOADS_PER_MINUTE,
              "the start page was loaded %d times in all, at most %d more than once a minute"
              % (len(loads), RELOADS_PER_MINUTE))
        status, _ = shell.close_window(args)
        check(status == 0, "closing the window ends the process with status 0")


# A page that starts downloads by itself, one per command of the test: a blob under a name of its
# choice, or a hidden frame whose answer is an attachment.
DOWNLOADING_SCRIPT = r"""
(async function () {
  await fetch("/results", { method: "POST", body: JSON.stringify({ ready: true }) });
  for (;;) {
    const command = await (await fetch("/command")).text();
    const [kind, name, text] = command.split(" ");
    if (kind === "blob") {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([text]));
      link.download = name;
      document.body.appendChild(link);
      link.click();
    } else if (kind === "attachment") {
      const frame = document.createElement("iframe");
      frame.style.display = "none";
      frame.src = "/attachment";
      document.body.appendChild(frame);
    }
  }
})();
"""
SAVE_DIALOG_TITLE = "Save File"
ATTACHMENT_NAME = "report.txt"
ATTACHMENT_TEXT = b"the attachment's text\n" * 1000
EXISTING_TEXT = b"the user's own text\n"
DIALOG_QUIET = 3.0
WEB_DATA_FOLDERS = ("data", "cache", "config")


def files_under(folder, skipped=()):
    """Each file below folder by its relative path, with its content."""
    found = {}
    for root, folders, names in os.walk(folder):
        if root == folder:
            folders[:] = [name for name in folders if name not in skipped]
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as content:
                found[os.path.relpath(path, folder)] = content.read()
    return found


def save_dialogs():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                           "^%s$" % SAVE_DIALOG_TITLE], capture_output=True, text=True).stdout.split()


def visible_windows():
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"],
                              capture_output=True, text=True).stdout.split())


def wait_for(condition, what, shell):
    deadline = time.monotonic() + RESULT_DEADLINE
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        if shell.poll() is not None:
            shell_ended(shell, "while waiting for " + what)
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def keys(window, *sequence):
    subprocess.run(["xdotool", "windowfocus", "--sync", window] + list(sequence), check=True)


def run_downloads_case(args):
    commands = queue.Queue()
    attachment_asked = threading.Event()

    def next_command(query):
        try:
            return commands.get(timeout=1).encode()
        except queue.Empty:
            return b""

    def attachment(query):
        attachment_asked.set()
        return Reply(ATTACHMENT_TEXT, "application/octet-stream",
                     headers={"Content-Disposition": 'attachment; filename="%s"' % ATTACHMENT_NAME})
    pages = {"/listings": script_page(DOWNLOADING_SCRIPT), "/command": next_command,
             "/attachment": attachment}
    with RunningShell(args.shell, pages) as shell, tempfile.TemporaryDirectory() as elsewhere:
        home = shell.home.name
        with open(os.path.join(home, "existing.txt"), "wb") as existing:
            existing.write(EXISTING_TEXT)
        expected = {"home": files_under(home, WEB_DATA_FOLDERS), "elsewhere": {}}
        check(next_result(shell.server, shell.process) == {"ready": True}, "the page loaded")

        def unchanged(what):
            check(files_under(home, WEB_DATA_FOLDERS) == expected["home"] and
                  files_under(elsewhere) == expected["elsewhere"],
                  "no file was written or changed " + what)

        def wait_written(what):
            wait_for(lambda: files_under(home, WEB_DATA_FOLDERS) == expected["home"] and
                     files_under(elsewhere) == expected["elsewhere"], what, shell.process)
            print("ok: " + what)

        def dialog_for(command):
            wait_for(lambda: not save_dialogs(), "the earlier save dialog to close", shell.process)
            commands.put(command)
            return wait_for(save_dialogs, "a save dialog for %r" % command, shell.process)[0]

        def answer_and_wait_closed(dialog, key):
            keys(dialog, "key", key)
            wait_for(lambda: not save_dialogs(), "the save dialog to close", shell.process)

        dialog = dialog_for("blob existing.txt the-page's-text")
        time.sleep(1)
        unchanged("while the save dialog is open")
        commands.put("blob run.desktop [Desktop Entry]")
        commands.put("attachment")
        check(attachment_asked.wait(RESULT_DEADLINE), "the page asked for an attachment")
        time.sleep(DIALOG_QUIET)
        check(save_dialogs() == [dialog], "downloads started meanwhile open no second dialog")
        unchanged("by the downloads started while the save dialog is open")
        answer_and_wait_closed(dialog, "Escape")
        deadline = time.monotonic() + DIALOG_QUIET
        while time.monotonic() < deadline:
            if save_dialogs():
                fail("a save dialog opened for a download started while the first was open")
            time.sleep(0.1)
        unchanged("when the save dialog is cancelled")

        dialog = dialog_for("attachment")
        chosen = os.path.join(elsewhere, "chosen.txt")
        keys(dialog, "key", "ctrl+a", "type", "--delay", "20", chosen)
        answer_and_wait_closed(dialog, "Return")
        expected["elsewhere"] = {"chosen.txt": ATTACHMENT_TEXT}
        wait_written("choosing a place writes exactly that file")

        dialog = dialog_for("blob existing.txt the-page's-text")
        shown = visible_windows()
        keys(dialog, "key", "Return")
        question = wait_for(lambda: visible_windows() - shown, "the question whether to replace",
                            shell.process)
        time.sleep(1)
        unchanged("while the question whether to replace the file is open")
        keys(sorted(question)[0], "key", "Return")
        expected["home"]["existing.txt"] = b"the-page's-text"
        wait_written("the existing file is replaced once the user agreed")

        answer_and_wait_closed(dialog_for("blob run.desktop [Desktop Entry]"), "Escape")
        time.sleep(1)
        unchanged("by a cancelled .desktop download")
        status, _ = shell.close_window(args)
        check(status == 0, "closing the window ends the process with status 0")

REPEATED_DOWNLOAD_SCRIPT = r"""
setInterval(function () {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob(["again"]));
  link.download = "again.txt";
  document.body.appendChild(link);
  link.click();
}, 200);
fetch("/results", { method: "POST", body: JSON.stringify({ ready: true }) });
"""


def run_repeated_download_case(args):
    """A page that starts a download again and again cannot keep the user from closing the window:
    the save dialog is answered, the next one comes, and the window still closes with it open."""
    with RunningShell(args.shell, {"/listings": script_page(REPEATED_DOWNLOAD_SCRIPT)}) as shell:
        check(next_result(shell.server, shell.process) == {"ready": True}, "the page loaded")
        before = files_under(shell.home.name, WEB_DATA_FOLDERS)
        first = wait_for(save_dialogs, "a save dialog", shell.process)[0]
        keys(first, "key", "Escape")
        wait_for(lambda: save_dialogs() and save_dialogs() != [first], "the next save dialog",
                 shell.process)
        print("ok: the page's next download asks again")
        status, _ = shell.close_window(args)
        check(status == 0, "closing the window while a save dialog is open ends the process "
              "with status 0")
        check(files_under(shell.home.name, WEB_DATA_FOLDERS) == before, "no download was written")

OVERFLOW_REPORT = "\nthread 'main' overflowed its stack\n"


def run_stack_overflow_case(args):
    endings = {}
    for fault in ("stack-overflow-at-start", "stack-overflow-after-load"):
        answered = threading.Event()
        with RunningShell(args.fault_shell, loads_after_an_answer(answered), fault) as shell:
            try:
                status = shell.process.wait(timeout=RESULT_DEADLINE)
            except subprocess.TimeoutExpired:
                fail("%s: the process did not end" % fault)
            stderr = shell.process.stderr.read()
        print(stderr)
        check(status == -signal.SIGABRT, "%s: the process aborts (status %d)" % (fault, status))
        check(stderr.endswith(OVERFLOW_REPORT), "%s: the overflow report ends the output" % fault)
        endings[fault] = (status, stderr[-len(OVERFLOW_REPORT):])
        if fault == "stack-overflow-after-load":
            check(answered.is_set(), "the shell answered the page before it loaded")
    check(endings["stack-overflow-at-start"] == endings["stack-overflow-after-load"],
          "an overflow once the page has loaded is reported as one before any web view exists")


LOADED_PAGE = script_page('window.addEventListener("load", () => fetch("/results", '
                          '{method: "POST", body: "{}"}));')


def loader_calls(log):
    calls = []
    if not os.path.exists(log):
        return calls
    with open(log) as lines:
        for line in lines:
            if not line.endswith("\n"):
                break
            process, _, main, call, begun, ended, name = line.rstrip("\n").split(" ", 6)
            calls.append({"process": process, "main": main == "1", "call": call,
                          "begun": int(begun), "ended": int(ended), "name": name})
    return calls


def run_loader_quiet_case(args):
    """The dynamic linker serves one call at a time, so a main-thread lookup made while the update
    task's worker loads the HTTP client's libraries waits for all of that load."""
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "loader.log")
        running = RunningShell(args.shell, {"/listings": LOADED_PAGE})
        running.environment["LD_PRELOAD"] = args.loader_probe
        running.environment["ZELVO_LOADER_PROBE_LOG"] = log
        with running as shell:
            next_result(shell.server, shell.process)
            deadline = time.monotonic() + RESULT_DEADLINE
            while not any(c["call"] == "dlopen" and c["name"] == args.http_library
                          for c in loader_calls(log)):
                if time.monotonic() > deadline:
                    fail("the update task never loaded " + args.http_library)
                time.sleep(0.1)
            status, _ = shell.close_window(args)
            check(status == 0, "closing the window ends the process with status 0")
        calls = loader_calls(log)
    load = next(c for c in calls if c["call"] == "dlopen" and c["name"] == args.http_library)
    check(not load["main"], "%s is loaded on a worker thread" % args.http_library)
    waiting = ["%s %s" % (c["call"], c["name"]) for c in calls
               if c["process"] == load["process"] and c["main"] and c["begun"] < load["ended"]
               and c["ended"] > load["begun"]]
    check(not waiting, "the main thread asks the dynamic linker nothing while %s loads (%.1f ms): %s"
          % (args.http_library, (load["ended"] - load["begun"]) / 1e6, waiting))


THREAD_LINE = re.compile(r"^thread '([^']+)' \((\d+)\) failed at (src/[^:]+):(\d+):(\d+):$")
HINT_LINE = "note: set the environment variable ZELVO_BACKTRACE=1 to write a backtrace of the failing thread"


def check_report(lines, thread_name, message):
    check(lines[0] == "", "the report starts with an empty line")
    match = THREAD_LINE.match(lines[1])
    check(match is not None and match.group(1) == thread_name,
          "the thread line names '%s': %r" % (thread_name, lines[1]))
    check(lines[2] == message, "the message line is %r" % message)


def run_fault_case(args, fault):
    with tempfile.TemporaryDirectory() as home:
        environment = isolated_environment(home)
        environment["ZELVO_INJECT_FAULT"] = fault
        environment.pop("ZELVO_BACKTRACE", None)
        finished = subprocess.run([args.fault_shell], env=environment, capture_output=True,
                                  text=True, timeout=RESULT_DEADLINE)
    lines = finished.stderr.split("\n")
    print(finished.stderr)
    check(finished.returncode == 101, "the process ends with status 101")
    if fault == "context-thread":
        check_report(lines, "main",
                     "unable to create thread with 8MiB stack: "
                     "Resource temporarily unavailable (os error 11)")
        check(lines[3] == HINT_LINE and lines[4:] == [""], "the hint line ends the report")
    elif fault == "context-build":
        check_report(lines, "builds the generated app context",
                     "an operation returned an unexpected failure: injected context build failure")
        check(lines[3] == HINT_LINE, "the hint line follows the first report")
        check(lines[4:] == ["the generated application context failed to be created", ""],
              "the context-failure line comes last")
        check(len(lines[4]) == 54, "the context-failure line has 54 characters")
    elif fault == "updater-settings":
        check_report(lines, "main",
                     "error while running the ZELVO desktop shell: invalid configuration at "
                     "plugins > updater: The configured updater endpoint must use a secure "
                     "protocol like `https`.")
        check(lines[3] == HINT_LINE and lines[4:] == [""], "the hint line ends the report")


CASES = {
    "window": run_window_case,
    "hostile-messages": run_hostile_messages_case,
    "unread-error-stream": run_unread_error_stream_case,
    "script-heavy": run_script_heavy_case,
    "stack-overflow": run_stack_overflow_case,
    "loader-quiet": run_loader_quiet_case,
    "redirect-to-file": run_redirect_to_file_case,
    "web-process-killed": run_web_process_killed_case,
    "downloads": run_downloads_case,
    "repeated-download": run_repeated_download_case,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--fault-shell", required=True)
    parser.add_argument("--x-tool", required=True)
    parser.add_argument("--loader-probe", required=True)
    parser.add_argument("--http-library", required=True, help="the soname the shell opens libcurl by")
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("case")
    args = parser.parse_args()
    if args.case.startswith("fault-"):
        run_fault_case(args, args.case[len("fault-"):])
    elif args.case in CASES:
        CASES[args.case](args)
    else:
        fail("unknown case " + args.case)


if __name__ == "__main__":
    main()
