#!/usr/bin/env python3
"""End-to-end checks of the GTK message dialogs (run inside dbus-run-session and xvfb-run).

Each case starts dialog_probe, which shows one dialog from a worker thread through the GTK main
thread exactly as the update task does, reads the dialog through the accessibility bus, answers
it with a click, a key or the close box, and checks the answer that reached the worker.
"""
import argparse
import subprocess

from e2e_desktop import Desktop, button, button_names, check, texts, wait_for_window

PROBE_APPLICATION = "dialog_probe"
MESSAGE = "Plain message"

# (name, probe arguments, title, accessible name, buttons left to right, answer, expected)
CASES = [
    ("defaults answered with Return", [], "Zelvo", "Information", ["OK"], "key:Return", True),
    ("defaults closed with Esc", [], "Zelvo", "Information", ["OK"], "key:Escape", False),
    ("defaults closed with the close box", [], "Zelvo", "Information", ["OK"], "close", False),
    ("defaults answered by clicking OK", [], "Zelvo", "Information", ["OK"], "click:OK", True),
    ("ok_cancel: OK", ["--buttons", "ok_cancel"], "Zelvo", "Information", ["Cancel", "OK"],
     "click:OK", True),
    ("ok_cancel: Cancel", ["--buttons", "ok_cancel"], "Zelvo", "Information", ["Cancel", "OK"],
     "click:Cancel", False),
    ("ok_cancel: Return is OK", ["--buttons", "ok_cancel"], "Zelvo", "Information",
     ["Cancel", "OK"], "key:Return", True),
    ("ok_cancel: Esc", ["--buttons", "ok_cancel"], "Zelvo", "Information", ["Cancel", "OK"],
     "key:Escape", False),
    ("yes_no: Yes", ["--buttons", "yes_no"], "Zelvo", "Information", ["No", "Yes"], "click:Yes",
     True),
    ("yes_no: No", ["--buttons", "yes_no"], "Zelvo", "Information", ["No", "Yes"], "click:No",
     False),
    ("yes_no: Esc closes it too", ["--buttons", "yes_no"], "Zelvo", "Information", ["No", "Yes"],
     "key:Escape", False),
    ("yes_no_cancel: Yes", ["--buttons", "yes_no_cancel"], "Zelvo", "Information",
     ["Cancel", "No", "Yes"], "click:Yes", True),
    ("yes_no_cancel: No", ["--buttons", "yes_no_cancel"], "Zelvo", "Information",
     ["Cancel", "No", "Yes"], "click:No", False),
    ("yes_no_cancel: Cancel", ["--buttons", "yes_no_cancel"], "Zelvo", "Information",
     ["Cancel", "No", "Yes"], "click:Cancel", False),
    ("ok_custom: its button", ["--buttons", "ok_custom", "--label", "Fine"], "Zelvo",
     "Information", ["Fine"], "click:Fine", True),
    ("ok_custom: Esc", ["--buttons", "ok_custom", "--label", "Fine"], "Zelvo", "Information",
     ["Fine"], "key:Escape", False),
    ("ok_cancel_custom: the OK label", ["--buttons", "ok_cancel_custom", "--label", "Install",
     "--label", "Later"], "Zelvo", "Information", ["Install", "Later"], "click:Install", True),
    ("ok_cancel_custom: the Cancel label", ["--buttons", "ok_cancel_custom", "--label",
     "Install", "--label", "Later"], "Zelvo", "Information", ["Install", "Later"],
     "click:Later", False),
    ("ok_cancel_custom: Esc", ["--buttons", "ok_cancel_custom", "--label", "Install", "--label",
     "Later"], "Zelvo", "Information", ["Install", "Later"], "key:Escape", False),
    ("ok_cancel_custom: Return is the OK label", ["--buttons", "ok_cancel_custom", "--label",
     "Install", "--label", "Later"], "Zelvo", "Information", ["Install", "Later"], "key:Return",
     True),
    ("ok_cancel_custom, equal labels: the first", ["--buttons", "ok_cancel_custom", "--label",
     "Go", "--label", "Go"], "Zelvo", "Information", ["Go", "Go"], "click-index:0", True),
    ("ok_cancel_custom, equal labels: the second", ["--buttons", "ok_cancel_custom", "--label",
     "Go", "--label", "Go"], "Zelvo", "Information", ["Go", "Go"], "click-index:1", True),
    ("yes_no_cancel_custom: Yes label", ["--buttons", "yes_no_cancel_custom", "--label", "Sure",
     "--label", "Nope", "--label", "Skip"], "Zelvo", "Information", ["Sure", "Nope", "Skip"],
     "click:Sure", True),
    ("yes_no_cancel_custom: No label", ["--buttons", "yes_no_cancel_custom", "--label", "Sure",
     "--label", "Nope", "--label", "Skip"], "Zelvo", "Information", ["Sure", "Nope", "Skip"],
     "click:Nope", False),
    ("yes_no_cancel_custom: Cancel label", ["--buttons", "yes_no_cancel_custom", "--label",
     "Sure", "--label", "Nope", "--label", "Skip"], "Zelvo", "Information",
     ["Sure", "Nope", "Skip"], "click:Skip", False),
    ("a custom label is shown as it is", ["--buttons", "ok_custom", "--label", "Save_as"],
     "Zelvo", "Information", ["Save_as"], "click:Save_as", True),
    ("warning kind", ["--kind", "warning", "--title", "Careful"], "Careful", "Warning", ["OK"],
     "key:Return", True),
    ("error kind", ["--kind", "error", "--title", "Broken"], "Broken", "Error", ["OK"],
     "key:Return", True),
]


def answer(desktop, window, dialog, action):
    kind, _, argument = action.partition(":")
    if kind == "key":
        desktop.press(window, argument)
    elif kind == "close":
        desktop.close(window)
    elif kind == "click":
        desktop.click(button(dialog, argument))
    elif kind == "click-index":
        ordered = sorted(dialog["buttons"], key=lambda b: (b["x"], b["y"]))
        desktop.click(ordered[int(argument)])


def run_case(desktop, probe, case):
    name, arguments, title, accessible_name, buttons, action, expected = case
    print("case: " + name, flush=True)
    shown = subprocess.Popen([probe, "--message", MESSAGE] + arguments, stdout=subprocess.PIPE,
                             text=True)
    try:
        window = wait_for_window(title, shown)
        dialog = desktop.wait_for_dialog(PROBE_APPLICATION, shown)
        check(dialog["name"] == accessible_name, "the icon kind is %s" % accessible_name)
        check(dialog["icons"] == [accessible_name], "the dialog shows the %s icon" % accessible_name)
        check(texts(dialog) == [MESSAGE], "the dialog shows the message")
        check(button_names(dialog) == buttons, "the buttons are %s" % buttons)
        answer(desktop, window, dialog, action)
        output, _ = shown.communicate(timeout=30)
    finally:
        if shown.poll() is None:
            shown.kill()
            shown.wait()
    check(output == "answer: %s\n" % ("true" if expected else "false"),
          "%s answers %s" % (action, expected))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--x-tool", required=True)
    args = parser.parse_args()
    desktop = Desktop(args.reader, args.x_tool)
    for case in CASES:
        run_case(desktop, args.probe, case)


if __name__ == "__main__":
    main()
