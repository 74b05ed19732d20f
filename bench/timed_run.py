#!/usr/bin/env python3
"""Times one run of a command, from its start to its exit, and prints the milliseconds.

  timed_run.py [--fresh OUTPUT] [--stdin FILE] [--stdout FILE] -- COMMAND [ARG ...]

The command is started straight from here (no shell in between), so that the figure holds
no start of a shell and the spread of a fork from a large one. --fresh removes OUTPUT before
the clock starts: every command then writes a file of its own rather than replacing the one
its last run left. Replacing a file frees its blocks, which a file system mounted with
`discard` tells the disk about before the replacing process may go on, while a file that was
still only in memory (the last run of a command that truncates its output, a moment ago)
frees none: a few milliseconds that fall to one command of a pair and not the other.
Exits with the command's status when it fails, printing nothing.
"""

import argparse
import os
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fresh")
    parser.add_argument("--stdin")
    parser.add_argument("--stdout")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")

    if options.fresh:
        try:
            os.remove(options.fresh)
        except FileNotFoundError:
            pass
    actions = [(os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    if options.stdin:
        actions.append((os.POSIX_SPAWN_OPEN, 0, options.stdin, os.O_RDONLY, 0))
    stdout = options.stdout or os.devnull
    actions.append(
        (os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644))

    start = time.perf_counter()
    pid = os.posix_spawnp(command[0], command, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(code if code > 0 else 1)
    print(f"{elapsed * 1000:.3f}")


if __name__ == "__main__":
    main()
