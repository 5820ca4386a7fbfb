#!/usr/bin/env bash
# Serves the CGI program of a build folder with lighttpd in the foreground.
# usage: serve.sh <build-folder>     serve.sh --check-port   (only says whether $PORT is free)
# Each port has a folder of its own, <build-folder>/serve/<port>/, with the server's
# configuration, pid file and logs; the server holds that folder's lock as long as it runs.
set -euo pipefail
port=${PORT:-8080}
# The port first: one that is not a port, or that another program holds, is said before
# anything is written or served.
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "Orvana: PORT must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi
port=$((10#$port))

# Prints why the port cannot be served (an empty line when it can) and a port that can be
# served now: always with "suggest", else only when this one cannot.
port_trouble() {
  /usr/bin/python3 - "$port" "${1:-}" <<'PY'
import socket, sys

def trouble(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds
    try:
        s.bind(("127.0.0.1", port))
        return ""
    except OSError as e:
        return e.strerror or "the port cannot be used"
    finally:
        s.close()

port = int(sys.argv[1])
why = trouble(port)
print(why)
if why or sys.argv[2] == "suggest":
    candidates = [p for p in list(range(port + 1, port + 101)) + list(range(8081, 8181)) if p != port and p <= 65535]
    print(next((p for p in candidates if not trouble(p)), ""))
PY
}

refuse() {  # why, and the port_trouble lines that suggest another port
  local other
  other=$(sed -n 2p <<<"$2")
  echo "Orvana: cannot serve on 127.0.0.1:$port: $1.${other:+ Another port: PORT=$other ./orvana serve}" >&2
  exit 1
}

trouble=$(port_trouble)
why=$(sed -n 1p <<<"$trouble")
[ -z "$why" ] || refuse "$why" "$trouble"
[ "${1:-}" = "--check-port" ] && exit 0

build=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
state=$build/serve/$port
mkdir -p "$state"
# The folder's lock: lighttpd inherits it below and keeps it until it ends, so a second
# server on this port (one started at the same moment) never writes into a live folder.
exec {lock}>>"$state/lock"
if ! flock -n "$lock"; then
  refuse "another server of this checkout is starting or running on that port" "$(port_trouble suggest)"
fi
# Whatever an earlier server on this port left is stale now: its pid file is removed unread.
rm -f "$state/lighttpd.pid"
conf=$("$here/lighttpd.sh" "$build" "$port" "$state")
echo "Orvana: http://127.0.0.1:$port/cgi-bin/orvana.cgi   (Ctrl-C stops the server)"
echo "Logs in $state/: error.log (the server), access.log (requests), cgi-error.log (the program's diagnostics)"
exec /usr/sbin/lighttpd -D -f "$conf"
