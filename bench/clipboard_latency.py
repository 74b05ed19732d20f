#!/usr/bin/env python3
"""Measures how long the running program takes to put a typeset chapter on the X11 clipboard.

The clock is the X server's: XFixes tells of every change of the CLIPBOARD's owner with the
server time of the change (milliseconds of CLOCK_MONOTONIC, as Xvfb keeps it), so a busy
measuring loop does not add to the figures. A change counts as the program's result when the
new selection offers the program's own format; its text is then checked against what
lumetta-cli makes of the chapter, so that a fast wrong answer is never counted.

  clipboard_latency.py copy LUMETTA_CLI ROUNDS
      copy-to-typeset: a chapter copied by xclip, until the result is on the clipboard
  clipboard_latency.py action LUMETTA LUMETTA_CLI ROUNDS
      `LUMETTA --action typeset-clipboard` started, until the result is on the clipboard,
      and the command's own run time

Prints one line per round and the medians, in milliseconds.
"""

import ctypes
import os
import random
import select
import statistics
import subprocess
import sys
import threading
import time

OWN_FORMAT = "application/x-lumetta-typeset"
CHAPTER_BYTES = 20 * 1024
WAIT_SECONDS = 30


class SelectionNotify(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("subtype", ctypes.c_int),
        ("owner", ctypes.c_ulong),
        ("selection", ctypes.c_ulong),
        ("timestamp", ctypes.c_ulong),
        ("selection_timestamp", ctypes.c_ulong),
    ]


class ClipboardOwnerWatch:
    """Hears every change of the CLIPBOARD's owner, with the server's time of it."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xfixes = ctypes.CDLL("libXfixes.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 2
        self.xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 2
        self.xfixes.XFixesSelectSelectionInput.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]

        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("clipboard_latency.py: cannot open the display")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.xfixes.XFixesQueryExtension(self.display, ctypes.byref(event_base),
                                                ctypes.byref(error_base)):
            sys.exit("clipboard_latency.py: the X server has no XFixes")
        major, minor = ctypes.c_int(5), ctypes.c_int(0)
        self.xfixes.XFixesQueryVersion(self.display, ctypes.byref(major), ctypes.byref(minor))
        self.notify_type = event_base.value  # XFixesSelectionNotify
        clipboard = self.x11.XInternAtom(self.display, b"CLIPBOARD", 0)
        root = self.x11.XDefaultRootWindow(self.display)
        self.xfixes.XFixesSelectSelectionInput(self.display, root, clipboard, 1)
        self.x11.XFlush(self.display)
        self.fd = self.x11.XConnectionNumber(self.display)
        # Where the server's clock stands against ours; both count CLOCK_MONOTONIC.
        self.offset_ms = None

    def next_change(self, deadline):
        """The server time (ms) of the next change of owner, or None at the deadline."""
        event = (ctypes.c_char * 192)()
        while True:
            while self.x11.XPending(self.display):
                self.x11.XNextEvent(self.display, event)
                notify = SelectionNotify.from_buffer(event)
                if notify.type == self.notify_type:
                    return notify.timestamp
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.fd], [], [], left)

    def wait_for_own_result(self, deadline):
        """The server time of the change that gave the clipboard the program's result."""
        while True:
            when = self.next_change(deadline)
            if when is None:
                return None
            if OWN_FORMAT in run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"]):
                return when


def run(command, stdin=None):
    result = subprocess.run(command, input=stdin, capture_output=True, check=False)
    return result.stdout.decode("utf-8", errors="replace")


def monotonic_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def chapter(round_number):
    """A 20 KB chapter as it comes off a web page: hard-wrapped lines, stray spaces, ASCII
    punctuation; each round's text differs, so that none is taken for the one before."""
    words = ["他们", "走进", "旧书店", "的时候", "天已经黑了", "老板", "抬起头来", "说",
             "这本书", "你找了很久吧", "窗外", "下着雨", "灯光", "昏黄", "Lumetta", "2024",
             "我们", "一直", "没有", "想到", "会在这里", "遇见"]
    rng = random.Random(round_number)
    lines = [f"第{round_number + 1}章  旧书店 "]
    size = len(lines[0].encode())
    while size < CHAPTER_BYTES:
        paragraph = "".join(rng.choice(words) + rng.choice(["", "", ",", ".", " "])
                            for _ in range(rng.randint(20, 60))) + "."
        # Cut into lines of about 30 characters, as a page's layout leaves a copied text.
        for start in range(0, len(paragraph), 30):
            line = ("  " if start == 0 else "") + paragraph[start:start + 30]
            lines.append(line)
            size += len(line.encode()) + 1
        lines.append("")
    return "\n".join(lines)


def expected_result(cli, text):
    typeset = run([cli, "--defaults", "--output-encoding", "utf-8"], text.encode())
    return typeset.replace("\r", "")


def copy_as_other_program(text, servers):
    """Copies `text` as another program does; xclip serves it until another copy replaces it."""
    server = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    server.stdin.write(text.encode())
    server.stdin.close()
    servers.append(server)


def median_line(name, values):
    return f"{name}: median {statistics.median(values):.1f} ms  (min {min(values):.1f}, " \
           f"max {max(values):.1f}, {len(values)} rounds)"


def check_result(expected, round_number):
    got = run(["xclip", "-o", "-selection", "clipboard"])
    if got != expected:
        sys.exit(f"round {round_number}: the clipboard does not hold the typeset chapter "
                 f"({len(got)} characters, {len(expected)} expected)")


def copy_and_wait(watch, text, servers, round_number):
    """Copies `text` as another program; the server time at which it was on the clipboard."""
    copy_as_other_program(text, servers)
    copied = watch.next_change(time.monotonic() + WAIT_SECONDS)
    if copied is None:
        sys.exit(f"round {round_number}: xclip never took the clipboard")
    # The server's clock and ours must be the same, or the action's figures mean nothing.
    offset = monotonic_ms() - copied
    if not -5 <= offset <= 1000:
        sys.exit(f"the X server's clock is {offset:.0f} ms off CLOCK_MONOTONIC")
    return copied


def wait_result(watch, cli, text, round_number):
    when = watch.wait_for_own_result(time.monotonic() + WAIT_SECONDS)
    if when is None:
        sys.exit(f"round {round_number}: no typeset result within {WAIT_SECONDS} s")
    check_result(expected_result(cli, text), round_number)
    return when


def measure_copies(cli, rounds):
    watch, servers, latencies = ClipboardOwnerWatch(), [], []
    try:
        for n in range(1, rounds + 1):
            text = chapter(n)
            copied = copy_and_wait(watch, text, servers, n)
            latencies.append(wait_result(watch, cli, text, n) - copied)
            print(f"copy {n}: {latencies[-1]} ms", flush=True)
            # A user reads the balloon before copying again.
            time.sleep(0.3)
    finally:
        for server in servers:
            server.kill()
    print(median_line("copy-to-typeset, copied to typeset on the clipboard", latencies))


def measure_actions(lumetta, cli, rounds):
    watch, servers, trips, commands = ClipboardOwnerWatch(), [], [], []
    try:
        for n in range(1, rounds + 1):
            text = chapter(n)
            copy_and_wait(watch, text, servers, n)
            started = monotonic_ms()
            sender = subprocess.Popen([lumetta, "--action", "typeset-clipboard"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            # The sender's end is read on a thread of its own: the round trip may end first.
            ended = []
            waiter = threading.Thread(
                target=lambda: ended.append((sender.wait(), monotonic_ms())))
            waiter.start()
            typeset = wait_result(watch, cli, text, n)
            waiter.join()
            status, when_ended = ended[0]
            if status != 0:
                sys.exit(f"round {n}: the sender ended with status {status}: "
                         f"{sender.stderr.read().decode(errors='replace')}")
            trips.append(typeset - started)
            commands.append(when_ended - started)
            print(f"action {n}: round trip {trips[-1]:.1f} ms, command {commands[-1]:.1f} ms",
                  flush=True)
            time.sleep(0.3)
    finally:
        for server in servers:
            server.kill()
    print(median_line("--action typeset-clipboard, command start to typeset on the clipboard",
                      trips))
    print(median_line("--action typeset-clipboard, the command's own run time", commands))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "copy":
        measure_copies(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "action":
        measure_actions(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
