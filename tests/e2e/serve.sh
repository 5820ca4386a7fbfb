#!/usr/bin/env bash
# Serves the CGI program of a build folder with lighttpd in the foreground.
set -euo pipefail
build=$(readlink -f "$1")
port=${PORT:-8080}
here=$(dirname "$(readlink -f "$0")")
conf=$("$here/lighttpd.sh" "$build" "$port" "$build/serve")
echo "Orvana: http://127.0.0.1:$port/cgi-bin/orvana.cgi   (Ctrl-C stops the server)"
echo "Server log: $build/serve/error.log   the program's diagnostics: $build/serve/cgi-error.log"
exec /usr/sbin/lighttpd -D -f "$conf"
