#!/usr/bin/env bash
# The hosted service's Node client (npm playfab-sdk) against a vantor-backend over TLS, with
# the statistics marked VerifiedOnly. Needs node and npm (Debian nodejs and npm), openssl and
# a built server:
#
#   tests/hosted-client/run.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-test}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
    if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/ensure-node"
for tool in node npm openssl python3; do
    command -v "$tool" >/dev/null || { echo "run.sh needs $tool (apt-get install nodejs npm)" >&2; exit 2; }
done
[[ -d "$here/node_modules/playfab-sdk" ]] || (cd "$here" && npm install --no-audit --no-fund)
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
python3 - "$root/server/title.json" "$work/title.json" <<'PY'
import json, sys
title = json.load(open(sys.argv[1]))
for statistic in title["Statistics"]:
    statistic["VerifiedOnly"] = True
title["PasswordHash"] = {"OpsLimit": 1, "MemLimitKiB": 8}
json.dump(title, open(sys.argv[2], "w"))
PY
port=$((20000 + RANDOM % 20000))
"$build/server/vantor-backend" --port "$port" --db "$work/backend.db" --title "$work/title.json" \
    --tls-cert "$work/cert.pem" --tls-key "$work/key.pem" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    sleep 0.1
done
NODE_EXTRA_CA_CERTS="$work/cert.pem" node "$here/server-functions.mjs" "https://127.0.0.1:$port"
