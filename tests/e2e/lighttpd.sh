#!/usr/bin/env bash
# Writes a lighttpd configuration that serves the CGI program of a build folder on 127.0.0.1.
# usage: lighttpd.sh <build-folder> <port> <state-folder>   (prints the config file's path)
set -euo pipefail
build=$(readlink -f "$1")
port=$2
state=$(mkdir -p "$3" && readlink -f "$3")
mkdir -p "$state/www/cgi-bin"
# Only the program is published; it finds Ephe/ and its data beside its real file.
ln -sf "$build/orvana.cgi" "$state/www/cgi-bin/orvana.cgi"
cat > "$state/www/index.html" <<HTML
<html><head><meta http-equiv="refresh" content="0; url=/cgi-bin/orvana.cgi"></head>
<body><a href="/cgi-bin/orvana.cgi">Astrology chart</a></body></html>
HTML
cat > "$state/lighttpd.conf" <<CONF
server.modules = ("mod_access", "mod_accesslog", "mod_cgi")
server.document-root = "$state/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$state/error.log"
accesslog.filename = "$state/access.log"
# The program's stderr (its diagnostics); lighttpd needs a file of its own for it.
server.breakagelog = "$state/cgi-error.log"
server.pid-file = "$state/lighttpd.pid"
server.follow-symlink = "enable"
index-file.names = ("index.html")
mimetype.assign = (".html" => "text/html", ".gif" => "image/gif")
cgi.assign = (".cgi" => "")
CONF
echo "$state/lighttpd.conf"
