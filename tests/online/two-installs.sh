#!/usr/bin/env bash
# Two fresh installs (two data directories, no --seed) against one external server each
# register a guest at the first try, and not the same one: the random generator is seeded from
# the system, not from a fixed default that gives every install the same guest numbers.
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "two installs: $*" >&2
    exit 1
}

"$build/server/vantor-backend" --port 0 --db "$work/backend.db" >"$work/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q "listening on" "$work/server.out" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
url="$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)"
[[ -n "$url" ]] || fail "the server did not start: $(cat "$work/server.out")"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for install in first second; do
    # The first press of the guest button registers; ErrorUI would show a failed try.
    printf '%s\n' "setting BackendUrl $url" "record agree 1" "scene title" "wait 1" \
        "press StartBtn" "press GuestBtn" "await backend" "expect hidden ErrorUI" \
        "expect GameData.code 1" "print GameData.playerName" |
        "$build/platform/vantor" --headless --data-dir "$work/$install" --fresh-data \
            --script - >"$work/$install.out" 2>&1 ||
        fail "the $install install did not register: $(cat "$work/$install.out")"
done
first="$(sed -n 's/^GameData.playerName = //p' "$work/first.out")"
second="$(sed -n 's/^GameData.playerName = //p' "$work/second.out")"
[[ -n "$first" && -n "$second" ]] || fail "no guest names: '$first' '$second'"
[[ "$first" != "$second" ]] || fail "both installs drew guest $first"
rm -rf "$work"
