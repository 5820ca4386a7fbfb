#!/usr/bin/env bash
# Serves the CGI program of a build folder with lighttpd in the foreground.
# usage: serve.sh <build-folder>     serve.sh --check-port   (only says whether $PORT is free)
set -euo pipefail
port=${PORT:-8080}
# The port first: one that is not a port, or that another program holds, is said before
# anything is written or served.
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "Orvana: PORT must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi
port=$((10#$port))
if ! why=$(/usr/bin/python3 - "$port" 2>&1 <<'PY'
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError as e:
    sys.exit(e.strerror)
PY
); then
  other=$((port == 8081 ? 8082 : 8081))
  echo "Orvana: cannot serve on 127.0.0.1:$port: ${why:-the port cannot be used}. Another port: PORT=$other ./orvana serve" >&2
  exit 1
fi
[ "${1:-}" = "--check-port" ] && exit 0
build=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
conf=$("$here/lighttpd.sh" "$build" "$port" "$build/serve")
echo "Orvana: http://127.0.0.1:$port/cgi-bin/orvana.cgi   (Ctrl-C stops the server)"
echo "Server log: $build/serve/error.log   the program's diagnostics: $build/serve/cgi-error.log"
exec /usr/sbin/lighttpd -D -f "$conf"
