#!/usr/bin/env bash
# What the player is told when the save cannot be written, on real file systems: a tiny
# read-only folder, and a tiny folder that fills up under a running game. Both are tmpfs
# mounts in a private user and mount namespace, so nothing outlives the test. Where the
# machine cannot make them, the test is skipped (exit 77) with the reason.
#
#   save-errors.sh GAME ASSETS WORK
set -euo pipefail
game="$1"
assets="$2"
work="$3"

if [[ "${SAVE_ERRORS_INSIDE:-}" != 1 ]]; then
    probe="$(mktemp -d)"
    if ! unshare -rm mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
        rmdir "$probe"
        echo "skipped: this machine gives no private mount namespace with tmpfs (unshare -rm)"
        exit 77
    fi
    rmdir "$probe"
    rm -rf "$work"
    mkdir -p "$work"
    SAVE_ERRORS_INSIDE=1 exec unshare -rm bash "$0" "$@"
fi

fail() {
    echo "save errors: $*" >&2
    exit 1
}
export VANTOR_SETTINGS="$assets/settings.json" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# One game, driven a few lines at a time; `expect_line` reads its output.
start_game() {  # data-dir
    coproc GAME { "$game" --headless --seed 1 --assets "$assets" --data-dir "$1" --script - 2>&1; }
}
send() { printf '%s\n' "$@" >&"${GAME[1]}"; }
expect_line() {  # prefix wanted: the next output line starting with prefix must be wanted
    local line
    # Not in a subshell: a coprocess's descriptors are not there.
    while IFS= read -r -t 60 line <&"${GAME[0]}"; do
        [[ "$line" == "$1"* ]] || continue
        [[ "$line" == "$2"* ]] && return 0
        fail "got '$line', wanted '$2'"
    done
    fail "no output starting with '$1'"
}
end_game() {
    exec {GAME[1]}>&-
    wait "$GAME_PID" || fail "the game ended with status $?"
}

# A read-only folder: no lock file, no save. The player is told so, not that another copy of
# the game is open.
mkdir -p "$work/ro"
mount -t tmpfs -o size=64k tmpfs "$work/ro"
mkdir "$work/ro/files"  # the data directory is there; nothing in or beside it can be written
mount -o remount,ro "$work/ro"
start_game "$work/ro/files"
send "scene Intro" "frames 2" "print visible SaveBanner" "print text SaveText"
expect_line "SaveBanner " "SaveBanner visible"
expect_line "SaveText: " "SaveText: The game could not save: the folder cannot be written."
end_game

# A folder that fills up: the first save lands, the disk fills, a save fails and the last good
# file stays as it was; once there is room the next save writes the record kept in memory.
mkdir -p "$work/full"
mount -t tmpfs -o size=256k tmpfs "$work/full"
save="$work/full/filesData.json"
start_game "$work/full/files"
send "scene title" "frames 2" "print visible SaveBanner"
expect_line "SaveBanner " "SaveBanner hidden"
[[ -s "$save" ]] || fail "no save file while there is room"
cp "$save" "$work/first-save"
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true  # until the disk is full

send "record mission 7" "call ChangeScene.Agree" "frames 2" "print visible SaveBanner" \
    "print text SaveText"
expect_line "SaveBanner " "SaveBanner visible"
expect_line "SaveText: " "SaveText: The game could not save: the disk is full."
cmp -s "$save" "$work/first-save" || fail "the last good save was changed on a full disk"
if compgen -G "$save.tmp-*" >/dev/null; then fail "a partial temporary was left: $(ls "$save".tmp-*)"; fi

rm "$work/full/filler"
send "call ChangeScene.Agree" "frames 2" "print visible SaveBanner"
expect_line "SaveBanner " "SaveBanner hidden"
end_game
cmp -s "$save" "$work/first-save" && fail "the kept record was not saved once there was room"
echo "save errors: read-only and full folders told, the last good file kept, saved again"
