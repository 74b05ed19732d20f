#!/usr/bin/env bash
# Writes that fail: a full file system (a small tmpfs), a read-only folder and a read-only
# file (as the unprivileged user nobody, since root may write anywhere), and a process killed
# in the middle of a save (a file-size limit ends it with SIGXFSZ while it writes). Every time
# the old file must stay intact and the failure be told; the window keeps the user's text.
#   file_faults.sh LUMETTA LUMETTA_CLI
# Exits 77 (skipped) where no tmpfs can be mounted or nobody cannot be switched to.
set -euo pipefail
lumetta=$1
cli=$2
source "$(dirname "${BASH_SOURCE[0]}")/../app/xsession.sh"

full=$work/full
mkdir -p "$full"
if ! mount -t tmpfs -o size=512k tmpfs "$full" 2>/dev/null; then
    echo "cannot mount a tmpfs here: skipped"
    exit 77
fi
trap 'umount "$full" 2>/dev/null || true; cleanup' EXIT
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    echo "cannot run as nobody here: skipped"
    exit 77
fi
chmod 755 "$work"

# A command prefix, not a function: a program started in the background with it keeps the
# pid that is stopped later, as the only instance of its user and config.ini must be.
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env HOME="$work/nobody" LUMETTA_CONFIG="$work/nobody/config.ini"
    XDG_RUNTIME_DIR="$work/nobody/runtime")
mkdir -p "$work/nobody/runtime"
chmod 700 "$work/nobody/runtime"
chown -R nobody:nogroup "$work/nobody"

# fill: takes the last free block of the tmpfs.
fill() { head -c 1M /dev/zero >"$full/filler" 2>/dev/null || true; }
unfill() { rm -f "$full/filler"; }

# expect_status WANTED COMMAND...: runs COMMAND with its error output in $work/err.
expect_status() {
    local wanted=$1 status=0
    shift
    "$@" >"$work/out" 2>"$work/err" || status=$?
    ((status == wanted)) || fail "$* exited $status, expected $wanted: $(cat "$work/err")"
}

# expect_old FILE: FILE still holds "old" and no temporary file was left beside it.
expect_old() {
    [[ $(cat "$1") == old ]] || fail "$1 was changed: $(head -c 80 "$1")"
    local left
    left=$(find "$(dirname "$1")" -name ".$(basename "$1").lumetta-*")
    [[ -z $left ]] || fail "a temporary file was left: $left"
}

# Some 400 KB of text: more than the tmpfs has free once it is filled, more than the limits.
input=$work/input.txt
for _ in $(seq 2000); do printf '天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。寒来暑往，秋收冬藏。\n'; done >"$work/block"
cat "$work/block" "$work/block" >"$input"
chmod 644 "$input"

# --- the command line
echo old >"$full/out.txt"
mkdir "$full/batch"
echo old >"$full/batch/input.txt"
fill
expect_status 1 "$cli" --defaults -o "$full/out.txt" "$input"
grep -q "cannot write $full/out.txt" "$work/err" || fail "-o on a full disk: $(cat "$work/err")"
expect_old "$full/out.txt"
expect_status 1 "$cli" --defaults --output-dir "$full/batch" "$input"
grep -q "cannot write $full/batch/input.txt" "$work/err" || fail "batch on a full disk: $(cat "$work/err")"
expect_old "$full/batch/input.txt"
unfill

mkdir -m 555 "$work/readonly"
mkdir -m 777 "$work/open"
echo old >"$work/open/locked.txt"
chmod 444 "$work/open/locked.txt"
expect_status 1 "${as_nobody[@]}" "$cli" --defaults -o "$work/readonly/out.txt" "$input"
grep -q "cannot write" "$work/err" || fail "-o in a read-only folder: $(cat "$work/err")"
[[ ! -e $work/readonly/out.txt ]] || fail "a file appeared in the read-only folder"
expect_status 1 "${as_nobody[@]}" "$cli" --defaults -o "$work/open/locked.txt" "$input"
expect_old "$work/open/locked.txt"
expect_status 1 "${as_nobody[@]}" "$cli" --defaults --output-dir "$work/readonly/batch" "$input"
grep -q "cannot create the folder" "$work/err" || fail "batch into a read-only folder: $(cat "$work/err")"

mkdir "$work/killed"
echo old >"$work/killed/out.txt"
expect_status $((128 + 25)) bash -c 'ulimit -f 64 && exec "$@"' limit \
    "$cli" --defaults -o "$work/killed/out.txt" "$input"
[[ $(cat "$work/killed/out.txt") == old ]] || fail "a killed save changed the old file"

# --- the window
start_x_session
chmod 755 "$work"  # the session's files are read by nobody's program too

# save_in_window FILE [RUNNER...]: opens FILE, types at its start and saves with Ctrl+S.
open_and_type() {
    local file=$1 title
    shift
    title="$(basename "$file") - Lumetta"
    "$@" "$lumetta" "$file" >"$work/log-${#pids[@]}" 2>&1 &
    pids+=($!)
    window=$(wait_window "^$title") || fail "the window on $file did not open"
    xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+Home
    xdotool type --delay 20 new
    wait_window "^\* $title" >/dev/null || fail "typing did not change $file"
}

# Ends the program started last, before the next start of the same user and config.ini.
stop_last() {
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
}

expect_told_and_kept() {
    answer_box '保存失败' >/dev/null
    kill -0 "${pids[-1]}" || fail "the window ended after a failed save"
    wait_window "^\* $(basename "$1") - Lumetta" >/dev/null || fail "the text lost its unsaved mark"
    expect_old "$1"
}

echo old >"$full/doc.txt"
write_config
fill
open_and_type "$full/doc.txt"
xdotool key --clearmodifiers ctrl+s
expect_told_and_kept "$full/doc.txt"
unfill
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
wait_window '^doc.txt - Lumetta' >/dev/null || fail "the second save did not go through"
[[ $(cat "$full/doc.txt") == newold ]] || fail "the editor lost the text: $(cat "$full/doc.txt")"
stop_last

echo old >"$work/readonly-doc.txt"
mkdir -m 555 "$work/locked-folder"
mv "$work/readonly-doc.txt" "$work/locked-folder/doc.txt"
chmod 555 "$work/locked-folder"
open_and_type "$work/locked-folder/doc.txt" "${as_nobody[@]}"
xdotool key --clearmodifiers ctrl+s
expect_told_and_kept "$work/locked-folder/doc.txt"
stop_last

open_and_type "$work/open/locked.txt" "${as_nobody[@]}"
xdotool key --clearmodifiers ctrl+s
expect_told_and_kept "$work/open/locked.txt"
stop_last

cp "$input" "$work/killed/doc.txt"
cp "$input" "$work/killed/expected.txt"
open_and_type "$work/killed/doc.txt" bash -c 'ulimit -f 256 && exec "$@"' limit
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 100); do kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.1; done
kill -0 "${pids[-1]}" 2>/dev/null && fail "the size limit did not end the save"
cmp -s "$work/killed/doc.txt" "$work/killed/expected.txt" || fail "a killed save changed the file"

# config.ini on a full disk: every write of it fails, is told, and leaves it as it was.
export LUMETTA_CONFIG=$full/config.ini
write_config 升级提示=0 未知的键=保留
cp "$LUMETTA_CONFIG" "$work/config-before.ini"
fill
start_lumetta
window=$(wait_window 'Lumetta') || fail "the window did not open with config.ini on a full disk"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.1; done
cmp -s "$LUMETTA_CONFIG" "$work/config-before.ini" || fail "config.ini changed on a full disk"
unfill
echo "file faults: all passed"
