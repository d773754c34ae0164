#!/usr/bin/env bash
# Installs the build into an empty prefix and runs both programs from there: the game draws a
# picture and runs a script on its installed assets, the server starts on its installed title.
# Nothing in the prefix points back into the source or build tree.
set -euo pipefail
build="$1"
prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "install check: $*" >&2
    exit 1
}
[[ -x "$prefix/bin/vantor" && -x "$prefix/bin/vantor-backend" ]] || fail "programs not installed"
[[ -f "$prefix/share/vantor/title.json" ]] || fail "title.json not installed"
[[ -f "$prefix/share/vantor/assets/settings.json" ]] || fail "assets not installed"
if find "$prefix" -type l | grep -q .; then fail "links in the prefix: $(find "$prefix" -type l)"; fi

unset VANTOR_ASSETS VANTOR_SETTINGS
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$prefix"  # not the build tree, whose share/vantor would answer otherwise

# The offscreen video driver's libraries, loaded and unloaded by SDL, keep allocations a
# sanitizer build's leak check cannot tell from ours; the game's own are checked headless.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$prefix/bin/vantor" --data-dir "$prefix/data" --screenshot "$prefix/x.png" --after 1 ||
    fail "the installed game could not draw a picture"
[[ -s "$prefix/x.png" ]] || fail "no picture"
printf 'scene Intro\nframes 2\nprint visible SaveBanner\n' |
    "$prefix/bin/vantor" --headless --data-dir "$prefix/data" --script - >"$prefix/script.out" ||
    fail "the installed game could not run a script: $(cat "$prefix/script.out")"
grep -q "SaveBanner hidden" "$prefix/script.out" || fail "unexpected script output"

"$prefix/bin/vantor-backend" --port 0 --db "$prefix/backend.db" >"$prefix/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do
    grep -q "listening on" "$prefix/server.out" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
grep -q "listening on" "$prefix/server.out" ||
    fail "the installed server did not start: $(cat "$prefix/server.out")"
rm -rf "$prefix"
