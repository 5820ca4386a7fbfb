#!/usr/bin/python3
"""End-to-end tests: the CGI program under three real web servers on 127.0.0.1 (lighttpd with
mod_cgi, nginx with fcgiwrap, Apache with mod_cgi), run directly as a server would run it, a
real GIF decoder (PIL) and a real browser (headless Chromium).

The same request suite runs under each server; the image bodies must be byte-identical across
the servers and a direct run, and so must the error pages. Damaged ephemeris files and extreme
body definitions are tried on laid-out copies of the program."""
import concurrent.futures
import fcntl
import http.client
import io
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

from PIL import Image

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import servers  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
PROGRAM = os.path.join(BUILD, "orvana.cgi")
FAULT = os.path.join(BUILD, "fault.cgi")
FIXED = "year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15"
LIME, WHITE = (0, 255, 0), (255, 255, 255)
DIAGNOSTIC_MARKERS = (b"unexpected error", b"TWebModule1", b"AddressSanitizer", b"runtime error", b"damaged",
                      b"ephemeris")
SANITIZER_MARKERS = (b"AddressSanitizer", b"LeakSanitizer", b"runtime error")
# Queries whose image bodies must be the same bytes under every server and in a direct run.
SAME_EVERYWHERE = (
    FIXED,
    FIXED + "&width=600&height=400&tm=0",
    FIXED + "&ctype=1006&width=480&height=640",
    FIXED + "&tm=2&width=200&height=200",
    FIXED + "&ctype=2000&year2=2000&mon2=1&day2=1&hour2=12&min2=0&lon2=0E00&lat2=51N30&tm=3",
    "width=300&height=300&ctype=7",
    # Ceres needs a file Debian does not ship: expected, so nothing in the log either.
    FIXED.replace("year1=1990", "year1=1600"),
)
# Set when the harness is interrupted: the servers are gone and the remaining work ends early.
STOP = threading.Event()


class Interrupted(Exception):
    pass


def page(status, reason):
    """The program's own page for an error status."""
    return ("<html><head><title>%d %s</title></head><body><h1>%d %s</h1></body></html>\n"
            % (status, reason, status, reason)).encode()


PAGE_404, PAGE_413, PAGE_500 = page(404, "Not Found"), page(413, "Payload Too Large"), page(500, "Internal Server Error")


def fetch(url, data=None, timeout=120):
    if STOP.is_set():
        raise Interrupted()
    req = urllib.request.Request(url, data=data)
    if data is not None:
        req.add_header("Content-Type", "application/x-www-form-urlencoded")
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, dict(r.headers), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


def post_chunked(url, body, chunk=8192):
    """A POST whose body comes in chunks, without a Content-Length."""
    parts = urllib.parse.urlsplit(url)
    conn = http.client.HTTPConnection(parts.hostname, parts.port, timeout=120)
    try:
        conn.request("POST", parts.path + ("?" + parts.query if parts.query else ""),
                     body=(body[i:i + chunk] for i in range(0, len(body), chunk)), encode_chunked=True,
                     headers={"Content-Type": "application/x-www-form-urlencoded"})
        r = conn.getresponse()
        return r.status, dict(r.getheaders()), r.read()
    finally:
        conn.close()


def run_direct(query, program=PROGRAM, path="/getimage"):
    """Runs a program as a server would, without a server: exit code, the response, stderr."""
    if STOP.is_set():
        raise Interrupted()
    env = {k: v for k, v in os.environ.items() if k not in ("SE_EPHE_PATH", "CONTENT_LENGTH")}
    env.update(REQUEST_METHOD="GET", SCRIPT_NAME="/cgi-bin/orvana.cgi", PATH_INFO=path,
               SERVER_PROTOCOL="HTTP/1.1", QUERY_STRING=query)
    p = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return p.returncode, p.stdout, p.stderr


def split_response(raw):
    """Status code and body of a CGI response."""
    head, _, body = raw.partition(b"\r\n\r\n")
    return int(head.split(b"\r\n")[0].split()[1]), body


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.lock = threading.Lock()

    def check(self, ok, what):
        with self.lock:
            if STOP.is_set():
                return
            if ok:
                self.passed += 1
            else:
                self.failed += 1
                print("FAIL:", what, flush=True)


def gif(server, c, query, what):
    status, headers, body = fetch(server.base + "/getimage?" + query)
    what = "%s %s" % (server.name, what)
    c.check(status == 200, "%s: status %s" % (what, status))
    c.check(headers.get("Content-Type") == "image/gif", "%s: content type %s" % (what, headers.get("Content-Type")))
    # Apache sends the body in chunks and leaves the program's length out.
    c.check(headers.get("Content-Length", str(len(body))) == str(len(body)) and
            ("Content-Length" in headers or headers.get("Transfer-Encoding") == "chunked"), "%s: content length" % what)
    c.check(body[:6] == b"GIF89a", "%s: GIF89a" % what)
    for marker in DIAGNOSTIC_MARKERS:
        c.check(marker not in body and marker.decode() not in str(headers), "%s: diagnostic in response" % what)
    img = Image.open(io.BytesIO(body))
    img.load()
    return body, img


def rgb_at(img, x, y):
    pal = img.getpalette()
    i = img.getpixel((x, y))
    return tuple(pal[3 * i:3 * i + 3]), i


def expected_root(kind=1005, extra=""):
    return ("<html>\n<head>\n<title>Astrology chart</title>\n</head>\n<body>\n"
            "<a href=\"https://orvana.example/\"><IMG SRC=\"/cgi-bin/orvana.cgi/getimage?width=480&height=640"
            "&ctype=%d%s&param=test.gif\" alt=\"astrology chart\" border=\"0\" width=\"480\" height=\"640\" "
            "property=\"v.0.2, , 1, \"></a><br> <br>\n</body>\n</html>") % (kind, extra)


def test_root_page(server, c):
    n = server.name
    status, headers, body = fetch(server.base)
    c.check(status == 200, "%s root: status" % n)
    c.check(body.decode() == expected_root(), "%s root: exact page, got %r" % (n, body[:400]))
    status, _, body2 = fetch(server.base + "/")
    c.check(body2 == body, "%s root: '/' is the root page" % n)
    date = {"year1": "1990", "month1": "6", "day1": "15", "hour1": "14", "minute1": "30", "second1": "5"}
    place = {"town1": "Warszawa", "geolon1": "21E00", "geolat1": "52N15", "zone1": "1", "dst1": "1"}
    date_q = "&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=5"
    place_q = "&town1=Warszawa&lon1=21E00&lat1=52N15&zon1=1&dst1=1"
    for kind, extra in ((1006, ""), (1000, date_q), (2000, date_q + place_q)):
        form = urllib.parse.urlencode(dict(date, **place, ctype=str(kind))).encode()
        _, _, b = fetch(server.base, form)
        c.check(b.decode() == expected_root(kind, extra), "%s root: posted kind %d, got %r" % (n, kind, b[:400]))
        # The same form in chunks, without a length: read to its end all the same.
        status, _, b = post_chunked(server.base, form)
        c.check(status == 200 and b.decode() == expected_root(kind, extra),
                "%s root: chunked kind %d, got %s %r" % (n, kind, status, b[:200]))
    _, _, b = fetch(server.base, b"ctype=1000&year1=%22%3E%3Cscript%3Ealert(1)%3C/script%3E&debug=")
    text = b.decode()
    c.check("<script>" not in text and "&year1=%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E" in text,
            "%s root: posted markup comes back percent-encoded only: %r" % (n, text[:400]))
    c.check("&debug=&param" in text, "%s root: empty debug still passed on" % n)
    mark = server.log_mark()
    _, _, b = fetch(server.base, b"ctype=abc")
    c.check(b.decode() == expected_root(77), "%s root: kind abc gives 77" % n)
    c.check(b"unexpected error" not in b, "%s root: diagnostic not in page" % n)
    line = b"WebModule1WebActionItem1Action() 1.010: unexpected error"
    c.check(line in server.log_since(mark, line), "%s root: diagnostic in the server's error log" % n)


# Requests by method and body (None: no body and no Content-Length). Each server answers some
# itself, with the status and content type here; the others reach the program, which answers
# every method with the image and reads no field from a body.
METHOD_REQUESTS = [(m, None) for m in ("HEAD", "POST", "DELETE", "PUT", "PATCH", "OPTIONS", "PROPFIND", "TRACE",
                                       "CONNECT", "FOO", "get")]
METHOD_REQUESTS += [("POST", b""), ("POST", b"ctype=7"), ("GET", b"x"), ("HEAD", b"x")]
SERVER_ANSWERS = {
    "lighttpd": {("POST", None): (411, "text/html"), ("CONNECT", None): (405, "text/html"),
                 ("FOO", None): (501, "text/html"), ("get", None): (501, "text/html"),
                 ("GET", b"x"): (400, "text/html"), ("HEAD", b"x"): (400, "text/html")},
    "nginx": {("TRACE", None): (405, "text/html"), ("CONNECT", None): (405, "text/html"),
              ("get", None): (400, "text/html")},
    # Apache's TRACE echoes the request back.
    "apache": {("TRACE", None): (200, "message/http"), ("CONNECT", None): (400, "text/html")},
}


def send(server, method, path, body):
    """A request as written: no Content-Length unless a body is given."""
    if STOP.is_set():
        raise Interrupted()
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=120)
    try:
        conn.putrequest(method, path, skip_accept_encoding=True)
        if body is not None:
            conn.putheader("Content-Length", str(len(body)))
        conn.endheaders(body)
        r = conn.getresponse()
        return r.status, r.getheader("Content-Type", ""), r.read()
    finally:
        conn.close()


def test_methods(server, c):
    """Each method: the server's own answer where it has one, else the program's image, the same
    bytes as for GET (HEAD: none); a body is not read for the image's fields."""
    n = server.name
    path = urllib.parse.urlsplit(server.base).path + "/getimage?" + FIXED
    image = send(server, "GET", path, None)
    c.check(image[:2] == (200, "image/gif") and image[2][:6] == b"GIF89a", "%s methods: GET %s" % (n, image[:2]))
    for method, body in METHOD_REQUESTS:
        what = "%s methods: %s with body %r" % (n, method, body)
        status, ctype, got = send(server, method, path, body)
        answer = SERVER_ANSWERS[n].get((method, body))
        if answer:
            c.check((status, ctype.split(";")[0]) == answer and got[:6] != b"GIF89a",
                    "%s: expected the server's %s, got %s %s" % (what, answer, status, ctype))
        else:
            c.check((status, ctype) == (200, "image/gif") and got == (b"" if method == "HEAD" else image[2]),
                    "%s: expected the image, got %s %s %d bytes" % (what, status, ctype, len(got)))


def test_error_pages(server, c):
    """404 and 500 pages and 413 for bodies over the limit, exactly as the program writes them."""
    n = server.name
    for url in (server.base + "/nothing-here", server.base + "/getimage/x"):
        status, headers, body = fetch(url)
        c.check((status, body) == (404, PAGE_404), "%s: %s gives the 404 page, got %s %r" % (n, url, status, body))
    fault = server.base_of("fault.cgi")
    for path in ("/throws", "/silent", "/escape"):
        status, headers, body = fetch(fault + path)
        c.check((status, body) == (500, PAGE_500), "%s: %s gives the 500 page, got %s %r" % (n, path, status, body))
        c.check(headers.get("Content-Type", "").startswith("text/html"), "%s: %s content type" % (n, path))
    big = b"ctype=1000&x=" + b"a" * (100 * 1024)
    for i in range(6):
        url = (server.base, server.base + "/getimage?" + FIXED, server.base + "/nothing-here")[i % 3]
        status, _, body = fetch(url, big)
        c.check((status, body) == (413, PAGE_413), "%s: 100 KB POST %d gives 413, got %s %r" % (n, i, status, body[:200]))
        status, _, body = post_chunked(url, big)
        c.check((status, body) == (413, PAGE_413), "%s: chunked POST %d gives 413, got %s %r" % (n, i, status, body[:200]))
    # The server stays usable after the large bodies.
    c.check(fetch(server.base)[0] == 200, "%s: root page after the large bodies" % n)


def test_image(server, c):
    n = server.name
    body, img = gif(server, c, FIXED + "&width=600&height=400", "600x400")
    c.check(img.size == (600, 400), "%s 600x400: size %s" % (n, img.size,))
    rgb = img.convert("RGB")
    c.check(rgb.crop((400, 0, 600, 400)).getcolors() == [(200 * 400, LIME)],
            "%s 600x400: only the fill colour right of the wheel" % n)
    c.check(any(p != LIME for p in rgb.crop((390, 190, 400, 210)).getdata()),
            "%s 600x400: the 400-pixel wheel reaches its right edge" % n)
    c.check(rgb_at(img, 200, 200)[0] != LIME, "%s 600x400: wheel inside the left square" % n)
    for query, size in (("width=50&height=50", (100, 100)), ("width=abc", (480, 480)),
                        ("width=100000&height=100", (8192, 100))):
        _, img = gif(server, c, FIXED + "&" + query, query)
        c.check(img.size == size, "%s %s: size %s, expected %s" % (n, query, img.size, size))
    # Background modes: mode 1 lime corners, transparent; 0 white, none; 2 white, transparent; 3 white, none.
    for tm, corner, transparent in ((0, WHITE, False), (1, LIME, True), (2, WHITE, True), (3, WHITE, False)):
        _, img = gif(server, c, FIXED + "&tm=%d" % tm, "tm=%d" % tm)
        colour, index = rgb_at(img, 0, 0)
        c.check(colour == corner, "%s tm=%d: corner colour %s" % (n, tm, colour))
        t = img.info.get("transparency")
        c.check((t is not None) == transparent, "%s tm=%d: transparency %s" % (n, tm, t))
        if transparent:
            c.check(t == rgb_at(img, 1, 1)[1], "%s tm=%d: transparent index is the pixel at (1, 1)" % (n, tm))
    _, img = gif(server, c, FIXED + "&ctype=7", "kind 7")
    c.check(len(img.getcolors()) == 1, "%s kind 7: one colour only" % n)
    same = [gif(server, c, FIXED + "&ctype=%d" % k, "kind %d" % k)[0] for k in (1005, 1006, 1000)]
    c.check(same[0] == same[1] == same[2], "%s: kinds 1005, 1006 and 1000 give the same bytes" % n)
    other_year = gif(server, c, FIXED.replace("year1=1990", "year1=1991"), "year 1991")[0]
    c.check(other_year != same[0], "%s: a different year1 gives a different image" % n)
    two = FIXED + "&ctype=2000&year2=2000&mon2=1&day2=1&hour2=12&min2=0&lon2=0E00&lat2=51N30"
    two_b = gif(server, c, two, "two charts")[0]
    c.check(gif(server, c, two.replace("year2=2000", "year2=2010"), "two charts, other")[0] != two_b,
            "%s: a different second chart gives a different image" % n)


def with_fields(**fields):
    pairs = [p.split("=", 1) for p in FIXED.split("&")]
    pairs = [(k, fields.pop(k)) if k in fields else (k, v) for k, v in pairs]
    pairs += list(fields.items())
    return "&".join("%s=%s" % kv for kv in pairs)


BAD_INPUT = [with_fields(**f) for f in (
    dict(mon1="0"), dict(mon1="13"), dict(day1="40"), dict(day1="-5"), dict(lat1="95N00"),
    dict(lon1="9" * 5000 + "E00"), dict(lon1="1E99999999999"), dict(width="8192", height="8192"),
    dict(width="%zz"), dict(lat1="%"), dict(ctype="%4"), dict(lon1="%00%ff"), dict(year1="-99999999"),
    dict(year1="2147483647"), dict(zon1="2147483647"), dict(dst1="-2147483648"), dict(sec1="99999999"),
    dict(hour1="-1", min1="99999"), dict(ctype="2000", year2="0", mon2="99", day2="-1", lat2="91S00"),
    # Time fields whose sum leaves the int range, in one chart and in both.
    dict(hour1="25", min1="-1000000000", sec1="60", zon1="14", dst1="2147483647"),
    dict(ctype="2000", year2="1990", mon2="6", day2="15", hour1="25", min1="-1000000000", sec1="60", zon1="14",
         dst1="2147483647", hour2="25", min2="-1000000000", sec2="60", zon2="14", dst2="2147483647"),
)]


def test_bad_input(server, c):
    n = server.name
    mark = server.log_mark()
    for query in BAD_INPUT:
        status, headers, body = fetch(server.base + "/getimage?" + query)
        what = "%s bad input %s" % (n, query[-70:])
        # 400 can only come from the server itself (it refuses some raw bytes in a query).
        c.check(status in (200, 400), "%s: status %s" % (what, status))
        for marker in DIAGNOSTIC_MARKERS:
            c.check(marker not in body, "%s: diagnostic in body" % what)
        if status == 200:
            c.check(body[:6] == b"GIF89a", "%s: a GIF" % what)
    log = server.log_since(mark)
    c.check(all(m not in log for m in SANITIZER_MARKERS), "%s: no sanitizer report for bad input: %r" % (n, log[-2000:]))


def test_percent_escapes(server, c):
    """A '%' that starts no escape: nginx and Apache pass the query as sent, and the program reads
    no field of it (the background alone at 480 x 480) and "%%" as one percent sign; lighttpd
    sends such a '%' as %25, so the fields are read and the '%' is part of a value: "%zz" is a
    place without digits, "52%%30" the degrees 52 and no minutes."""
    n = server.name

    def direct(query):
        return split_response(run_direct(query)[1])[1]

    size = "&width=300&height=300"
    malformed, doubled = with_fields(lat1="%zz") + size, with_fields(lat1="52%%30") + size
    north = {m: direct(with_fields(lat1="52N" + m) + size) for m in ("00", "30")}
    c.check(north["00"] != north["30"], "%s: 30 minutes of latitude show at 300 x 300" % n)
    got = {q: gif(server, c, q, "escape " + q[-25:])[0] for q in (malformed, doubled)}
    if n == "lighttpd":
        c.check(got[malformed] == direct(with_fields(lat1="0N00") + size), "%s: %%zz reaches the program as %%25zz" % n)
        c.check(got[doubled] == north["00"], "%s: %%%% reaches the program as two percent signs" % n)
    else:
        img = Image.open(io.BytesIO(got[malformed]))
        c.check(got[malformed] == direct(malformed) and img.size == (480, 480) and len(img.getcolors()) == 1,
                "%s: a malformed escape gives the background alone" % n)
        c.check(got[doubled] == north["30"], "%s: %%%% reaches the program as sent, one percent sign" % n)


def test_damaged_ephemeris(server, c):
    """A program whose planet file is damaged: the image still comes, one line in the error log."""
    n = server.name
    mark = server.log_mark()
    status, headers, body = fetch(server.base_of("damaged.cgi") + "/getimage?" + FIXED)
    c.check(status == 200 and body[:6] == b"GIF89a", "%s damaged: image sent, got %s" % (n, status))
    for marker in DIAGNOSTIC_MARKERS:
        c.check(marker not in body and marker.decode() not in str(headers), "%s damaged: %s in response" % (n, marker))
    log = server.log_since(mark, b"chart objects without position")
    lines = [line for line in log.splitlines() if b"chart objects without position" in line]
    c.check(len(lines) == 1 and b"sepl_18.se1 is damaged" in lines[0],
            "%s damaged: one line in the error log naming the file, got %r" % (n, log[-1500:]))


# Dates around the ends of the span the ephemeris covers (planets and Moon, from the library's
# analytic ephemeris past Debian's files): the query and the date a line must name, or None.
EPHEMERIS_ENDS = (
    ("year1=3002&mon1=12&day1=31", None),
    ("year1=3003&mon1=6&day1=15", b"3003-06-15 12:00 UT"),
    ("year1=-3500&mon1=1&day1=1", b"-3500-01-01 12:00 UT"),
)


def beyond_query(date):
    return "width=200&height=200&hour1=12&min1=0&sec1=0&zon1=0&dst1=0&lon1=21E00&lat1=52N15&" + date


def test_beyond_ephemeris(server, c):
    """A date beyond the ephemeris: the image comes, one line in the server's error log."""
    n = server.name
    for date, named in EPHEMERIS_ENDS:
        mark = server.log_mark()
        body = gif(server, c, beyond_query(date), date)[0]
        lines = [line for line in server.log_since(mark, named).splitlines() if b"TestPrintWheel" in line]
        if named is None:
            c.check(lines == [], "%s %s: nothing in the log, got %r" % (n, date, lines))
        else:
            c.check(len(lines) == 1 and named in lines[0] and b"the ephemeris covers" in lines[0],
                    "%s %s: one line naming the date and the span, got %r" % (n, date, lines))


def suite(server, c):
    """The request suite under one server; returns the image bodies of SAME_EVERYWHERE."""
    for test in (test_root_page, test_methods, test_error_pages, test_image, test_bad_input, test_percent_escapes,
                 test_damaged_ephemeris, test_beyond_ephemeris):
        try:
            test(server, c)
        except Exception as e:  # a crashed check counts as a failure, the others still run
            c.check(False, "%s: %s raised %r" % (server.name, test.__name__, e))
    bodies = {}
    mark = server.log_mark()
    for query in SAME_EVERYWHERE:
        try:
            bodies[query] = fetch(server.base + "/getimage?" + query)[2]
        except Exception as e:
            c.check(False, "%s: %s raised %r" % (server.name, query, e))
    # Ordinary requests leave nothing of the program in the log.
    log = server.log_since(mark)
    c.check(b"TWebModule1" not in log and all(m not in log for m in SANITIZER_MARKERS),
            "%s: log of ordinary requests %r" % (server.name, log[-1500:]))
    return bodies


def test_browser(server, c):
    n = server.name
    chromium = shutil.which("chromium")
    if not chromium:
        c.check(False, "chromium is installed")
        return
    out = tempfile.mkdtemp(prefix="orvana-chromium-")
    shot = os.path.join(out, "root.png")
    subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--user-data-dir=" + os.path.join(out, "profile"), "--hide-scrollbars",
                    "--window-size=600,700", "--screenshot=" + shot, server.base],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120,
                   preexec_fn=servers.die_with_parent)
    ok = os.path.exists(shot)
    c.check(ok, "%s browser: screenshot taken" % n)
    if ok:
        img = Image.open(shot).convert("RGB")
        # The image sits at the page's body margin; the wheel occupies its upper 480x480.
        area = list(img.crop((8, 8, 488, 488)).getdata())
        dark = sum(1 for p in area if sum(p) < 200)
        coloured = sum(1 for p in area if max(p) - min(p) > 80 and p != LIME)
        c.check(dark > 500, "%s browser: the wheel's lines shown (%d dark pixels)" % (n, dark))
        c.check(coloured > 200, "%s browser: the wheel's coloured glyphs shown (%d pixels)" % (n, coloured))
        # Mode 1 corners are transparent: the page shows through, never the lime fill.
        c.check(img.getpixel((10, 10)) == WHITE and LIME not in set(area),
                "%s browser: transparent corners, got %s" % (n, img.getpixel((10, 10))))
        c.check(img.getpixel((540, 300)) == WHITE, "%s browser: page background beside the image" % n)
        keep = os.environ.get("ORVANA_KEEP_SCREENSHOT")  # a path; the server's name is added
        if keep:
            root, ext = os.path.splitext(keep)
            shutil.copy(shot, "%s-%s%s" % (root, n, ext or ".png"))
    shutil.rmtree(out, ignore_errors=True)


def ephemeris_files():
    folder = os.path.realpath(os.path.join(BUILD, "Ephe"))
    return folder, sorted(os.listdir(folder))


def damaged_ephemeris(folder, name, kind):
    """An ephemeris folder of links to the build's files with one file damaged in one way."""
    source, names = ephemeris_files()
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for other in names:
        if other != name:
            os.symlink(os.path.join(source, other), os.path.join(folder, other))
    path = os.path.join(folder, name)
    if kind == "folder":
        os.mkdir(path)
        return
    with open(os.path.join(source, name), "rb") as f:
        original = f.read()
    data = {"truncated": original[:len(original) // 3], "empty": b"",
            "random": os.urandom(max(len(original) // 4, 4096))}[kind]
    with open(path, "wb") as f:
        f.write(data)


# Damaging these costs the wheel its objects; the other files serve nothing the web image shows.
OBJECT_FILES = ("sepl_18.se1", "semo_18.se1", "seas_18.se1")


def test_damaged_files_in_turn(work, c):
    """Each ephemeris file damaged in turn, each way: the request answers, a file that costs
    objects gives one line on stderr, nothing of it reaches the response."""
    _, names = ephemeris_files()

    def one_kind(kind):
        results = []
        folder = os.path.join(work, "turn-" + kind)
        os.makedirs(os.path.join(folder, "Ephe"))
        program = servers.lay_out(PROGRAM, folder)
        for name in names:
            damaged_ephemeris(os.path.join(folder, "Ephe"), name, kind)
            results.append((name, kind) + run_direct(FIXED + "&ctype=2000&year2=2000&mon2=1&day2=1", program))
        return results

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for results in pool.map(one_kind, ("truncated", "empty", "random", "folder")):
            for name, kind, rc, out, err in results:
                what = "damaged %s (%s)" % (name, kind)
                c.check(rc == 0 and out.startswith(b"Status: 200 OK\r\nContent-Type: image/gif\r\n"),
                        "%s: exit %d, %r" % (what, rc, out[:60]))
                status, body = split_response(out)
                for marker in DIAGNOSTIC_MARKERS:
                    c.check(marker not in body, "%s: %s in the response" % (what, marker))
                lines = err.splitlines()
                if name in OBJECT_FILES:
                    c.check(len(lines) == 1 and name.encode() in lines[0],
                            "%s: one line on stderr naming the file, got %r" % (what, err[-1500:]))
                else:
                    c.check(err == b"", "%s: nothing on stderr, got %r" % (what, err[-1500:]))


def test_extreme_definitions(work, c):
    """Body definitions at the ends of the int range, and glyph values past any drawing."""
    folder = os.path.join(work, "definitions")
    program = servers.lay_out(PROGRAM, folder)
    big, small = "2147483647", "-2147483648"
    sections = (
        "Name=Far asteroid\nObjectType=4\nIndex=%s\nActive=1\nWeight=%s\nSymbol=%s\nGlyphWeight=%s" % (big, small, big, big),
        "Name=Last asteroid\nObjectType=4\nIndex=2147473647\nActive=1",
        "Name=Wrapped kind\nObjectType=260\nIndex=15\nActive=1",
        "Name=Low\nObjectType=%s\nIndex=%s\nActive=1\nWeight=%s" % (small, small, big),
        "Name=Far body\nObjectType=3\nIndex=%s\nActive=1" % big,
        "Name=Chiron far\nObjectType=3\nIndex=15\nActive=1\nWeight=%s\nSymbol=%s\nGlyphScale=1e308\nMoveX=-1e308"
        "\nMoveY=1e308\nGlyphWeight=%s" % (big, small, small),
        "Name=Pholus\nObjectType=3\nIndex=16\nActive=1\nGlyphScale=0\nMoveX=%s\nMoveY=%s" % (big, small),
    )
    with open(os.path.join(folder, "VirtObjs.odf"), "w") as f:
        for k, body in enumerate(sections, 1):
            f.write("[Virtual body No %d]\n%s\n" % (k, body))
    with open(os.path.join(folder, "Orvana.cfg"), "w") as f:
        f.write("[ActiveObjectsUser]\nFar asteroid=%s\nLow=%s\n" % (big, small))
    queries = (FIXED, FIXED + "&width=1000&height=1000&ctype=1006", FIXED + "&ctype=2000&year2=2000&mon2=1&day2=1")
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        for query, (rc, out, err) in zip(queries, pool.map(lambda q: run_direct(q, program), queries)):
            what = "extreme definitions %s" % query[-40:]
            c.check(rc == 0 and out.startswith(b"Status: 200 OK\r\nContent-Type: image/gif\r\n"),
                    "%s: exit %d, %r" % (what, rc, out[:60]))
            c.check(all(m not in err for m in SANITIZER_MARKERS), "%s: sanitizer report %r" % (what, err[-2000:]))
            c.check(err == b"", "%s: nothing on stderr, got %r" % (what, err[-1000:]))


def test_direct(c):
    """Straight to the program: bad input under the sanitizers, whatever a server lets through,
    and the error pages."""
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for query, (rc, out, err) in zip(BAD_INPUT, pool.map(run_direct, BAD_INPUT)):
            what = "direct bad input %s" % query[-70:]
            c.check(rc == 0 and out.startswith(b"Status: 200 OK\r\nContent-Type: image/gif\r\n"),
                    "%s: exit %d, %r" % (what, rc, out[:80]))
            c.check(all(m not in err for m in SANITIZER_MARKERS), "%s: sanitizer report %r" % (what, err[-2000:]))
    # The request road's stderr: one line for a date beyond the ephemeris, none for one inside;
    # a field that stops the reading named on its stage's line.
    for date, named in EPHEMERIS_ENDS:
        rc, out, err = run_direct(beyond_query(date))
        c.check(rc == 0 and out.startswith(b"Status: 200 OK\r\nContent-Type: image/gif\r\n"), "direct %s: %r" % (date, out[:80]))
        lines = err.splitlines()
        c.check(lines == [] if named is None else (len(lines) == 1 and named in lines[0]),
                "direct %s: stderr %r" % (date, err[-1000:]))
    for field, value in (("zon1", b"5.5"), ("year1", b"19x0")):
        rc, out, err = run_direct(with_fields(**{field: value.decode()}))
        c.check(err == b"TWebModule1::TestPrintWheel() 1.030: unexpected error - field %s = \"%s\": not a whole number\n"
                % (field.encode(), value), "direct %s=%s: stderr %r" % (field, value, err[-1000:]))
    for program, path, expected in ((PROGRAM, "/nothing-here", (404, PAGE_404)), (FAULT, "/throws", (500, PAGE_500)),
                                    (FAULT, "/escape", (500, PAGE_500))):
        rc, out, _ = run_direct("", program, path)
        c.check(rc == 0 and split_response(out) == expected, "direct %s: %r" % (path, out[:200]))


def wait_for_page(base, seconds=30):
    """The root page of a server that is starting, or b"" when none came."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            return fetch(base, timeout=10)[2]
        except OSError:
            time.sleep(0.1)
    return b""


def test_serve_script(work, c):
    """The serve script: a port another program holds is said, with a non-zero exit, before any
    address line and before anything is written; so is a port whose folder another server of the
    checkout holds; a free port serves the root page and names the folder of its logs."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve.sh")
    folder = os.path.join(work, "serve")
    servers.lay_out(PROGRAM, folder)
    env = dict(os.environ)
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        held.listen()
        port = held.getsockname()[1]
        env["PORT"] = str(port)
        p = subprocess.run([script, folder], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                           preexec_fn=servers.die_with_parent)
        c.check(p.returncode != 0 and p.stdout == b"" and b"http" not in p.stderr and
                (b"127.0.0.1:%d: Address already in use" % port) in p.stderr and b"Another port: PORT=" in p.stderr,
                "serve on a busy port: exit %d, %r %r" % (p.returncode, p.stdout, p.stderr))
        c.check(not os.path.exists(os.path.join(folder, "serve")), "serve on a busy port: nothing written")
    for bad in ("abc", "0", "65536", "-1"):
        env["PORT"] = bad
        p = subprocess.run([script, folder], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        c.check(p.returncode != 0 and p.stdout == b"" and b"PORT must be a number" in p.stderr,
                "serve with PORT=%s: exit %d, %r" % (bad, p.returncode, p.stderr))
    # A free port whose folder another server of the checkout holds (one starting at the same
    # moment): refused, and that server's files stay as they are.
    env["PORT"] = str(servers.free_port())
    state = os.path.join(folder, "serve", env["PORT"])
    os.makedirs(state)
    with open(os.path.join(state, "lighttpd.conf"), "w") as f:
        f.write("the other server's\n")
    with open(os.path.join(state, "lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        p = subprocess.run([script, folder], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                           preexec_fn=servers.die_with_parent)
    c.check(p.returncode != 0 and p.stdout == b"" and b"another server of this checkout" in p.stderr,
            "serve on a held folder: exit %d, %r %r" % (p.returncode, p.stdout, p.stderr))
    with open(os.path.join(state, "lighttpd.conf")) as f:
        c.check(f.read() == "the other server's\n", "serve on a held folder: its configuration untouched")
    # Released, the folder is stale and the port is served.
    server = subprocess.Popen([script, folder], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=servers.die_with_parent)
    try:
        address = server.stdout.readline().decode()
        logs = server.stdout.readline().decode()
        base = "http://127.0.0.1:%s/cgi-bin/orvana.cgi" % env["PORT"]
        c.check(address.startswith("Orvana: " + base + " "), "serve: address line %r" % address)
        c.check(logs.startswith("Logs in %s/:" % os.path.realpath(state)) and "cgi-error.log" in logs,
                "serve: logs line %r" % logs)
        body = wait_for_page(base)
        c.check(body.decode() == expected_root(), "serve: root page %r" % body[:300])
    finally:
        os.killpg(server.pid, signal.SIGTERM)
        server.wait(timeout=30)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_from(path, offset=0):
    try:
        with open(path, "rb") as f:
            f.seek(offset)
            return f.read()
    except OSError:
        return b""


def test_two_servers(c):
    """Two `./orvana serve` of this checkout on two free ports, started at the same moment: both
    build, one after the other, on the built tree (so neither compiles anything), and both serve
    from a folder of their own. The stale folder of an earlier server on one port, with a pid
    file naming a live process, neither stops it nor gets that process killed. Stopped with
    Ctrl-C, one server leaves the other serving with its files untouched."""
    release = os.path.join(ROOT, "build", "release")
    if os.path.realpath(BUILD) != os.path.realpath(release):
        print("two servers: tried only in %s, the tree ./orvana serve serves" % release, flush=True)
        return
    ports = [servers.free_port()]
    while len(ports) < 2:
        port = servers.free_port()
        if port not in ports:
            ports.append(port)
    folders = [os.path.join(release, "serve", str(port)) for port in ports]
    created = [f for f in [os.path.join(release, "serve")] + folders if not os.path.exists(f)]
    names = ("lighttpd.conf", "lighttpd.pid", "error.log", "access.log", "cgi-error.log")
    # Where each file ends now: a folder that exists already keeps what it holds.
    start = [{n: len(read_from(os.path.join(f, n))) for n in names} for f in folders]
    bystander = subprocess.Popen(["sleep", "600"], preexec_fn=servers.die_with_parent)
    os.makedirs(folders[0], exist_ok=True)
    with open(os.path.join(folders[0], "lighttpd.pid"), "w") as f:
        f.write("%d\n" % bystander.pid)
    with open(os.path.join(folders[0], "lighttpd.conf"), "w") as f:
        f.write("stale\n")
    procs, outputs = [], []

    def collect(proc, lines):
        for line in proc.stdout:
            lines.append(line.decode(errors="replace"))

    try:
        for port in ports:
            env = dict(os.environ, PORT=str(port))
            proc = subprocess.Popen([os.path.join(ROOT, "orvana"), "serve"], env=env, cwd=ROOT,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    start_new_session=True, preexec_fn=servers.die_with_parent)
            lines = []
            threading.Thread(target=collect, args=(proc, lines), daemon=True).start()
            procs.append(proc)
            outputs.append(lines)
        bases = ["http://127.0.0.1:%d/cgi-bin/orvana.cgi" % port for port in ports]
        # Each prints its address once built, then serves.
        deadline = time.time() + 600
        while time.time() < deadline and not all(any(l.startswith("Orvana: http") for l in o) or p.poll() is not None
                                                  for p, o in zip(procs, outputs)):
            time.sleep(0.1)
        image = split_response(run_direct(FIXED)[1])[1]
        for i, (port, base, lines) in enumerate(zip(ports, bases, outputs)):
            what = "two servers, port %d" % port
            c.check(wait_for_page(base).decode() == expected_root(), "%s: root page" % what)
            text = "".join(lines)
            c.check(procs[i].poll() is None and "Orvana: %s " % base in text and
                    "Logs in %s/:" % os.path.realpath(folders[i]) in text, "%s: serving, got %r" % (what, text[-2000:]))
            c.check("Building" not in text and "Linking" not in text, "%s: nothing rebuilt, got %r" % (what, text[-2000:]))
            c.check(fetch(base + "/getimage?" + FIXED)[2] == image, "%s: the image of a direct run" % what)
            c.check(fetch(base + "/getimage?ctype=x%d" % port)[0] == 200, "%s: a request the program reports" % what)

        def own_files(i):
            """Each file of server i since the test began; the request it reported is its own."""
            what = "two servers, port %d" % ports[i]
            files = {n: read_from(os.path.join(folders[i], n), start[i][n] if n.endswith(".log") else 0)
                     for n in names}
            c.check(b"server.port = %d\n" % ports[i] in files["lighttpd.conf"] and b"stale" not in files["lighttpd.conf"],
                    "%s: its own configuration %r" % (what, files["lighttpd.conf"][:300]))
            c.check(files["lighttpd.pid"].strip() == str(procs[i].pid).encode(),
                    "%s: its own pid file %r, pid %d" % (what, files["lighttpd.pid"], procs[i].pid))
            c.check(files["error.log"].count(b"server started") == 1, "%s: error log %r" % (what, files["error.log"]))
            other = ports[1 - i]
            for log, mine in (("access.log", b"ctype=x%d " % ports[i]), ("cgi-error.log", b'ctype = "x%d"' % ports[i])):
                deadline = time.time() + 10  # the server writes its access log a moment later
                while mine not in files[log] and time.time() < deadline:
                    time.sleep(0.1)
                    files[log] = read_from(os.path.join(folders[i], log), start[i][log])
                c.check(mine in files[log] and b"x%d" % other not in files[log],
                        "%s: %s holds its own requests only: %r" % (what, log, files[log][-1000:]))
            return files

        own_files(0)
        before = own_files(1)
        # A third on a port that one of them holds: said before the build, nothing touched.
        p = subprocess.run([os.path.join(ROOT, "orvana"), "serve"], env=dict(os.environ, PORT=str(ports[1])),
                           cwd=ROOT, stdin=subprocess.DEVNULL, capture_output=True, timeout=300,
                           preexec_fn=servers.die_with_parent)
        c.check(p.returncode != 0 and b"Address already in use. Another port: PORT=" in p.stderr and
                b"ninja" not in p.stdout + p.stderr, "two servers: a third on a held port: %d %r" % (p.returncode, p.stderr))
        # Ctrl-C stops the first.
        os.killpg(procs[0].pid, signal.SIGINT)
        c.check(procs[0].wait(timeout=60) == 0, "two servers: the first ends cleanly on Ctrl-C")
        log = read_from(os.path.join(folders[0], "error.log"), start[0]["error.log"])
        c.check(b"server stopped" in log and b"unlink failed" not in log, "two servers: first's log %r" % log)
        c.check(not os.path.exists(os.path.join(folders[0], "lighttpd.pid")), "two servers: first's pid file removed")
        c.check(bystander.poll() is None, "two servers: the process a stale pid file named still runs")
        c.check(wait_for_page(bases[1]).decode() == expected_root(), "two servers: the second serves on")
        c.check(fetch(bases[1] + "/getimage?" + FIXED)[2] == image, "two servers: the second's image")
        after = own_files(1)
        for name in ("lighttpd.conf", "lighttpd.pid", "error.log", "cgi-error.log"):
            c.check(after[name] == before[name], "two servers: the second's %s untouched: %r" % (name, after[name][-500:]))
    finally:
        for proc in procs:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGINT)
                try:
                    proc.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
        bystander.kill()
        bystander.wait()
        for folder in reversed(created):
            shutil.rmtree(folder, ignore_errors=True)


def serve(kind, programs, c):
    """The request suite and the browser under one server; the image bodies of SAME_EVERYWHERE."""
    try:
        with kind(BUILD, programs) as server, concurrent.futures.ThreadPoolExecutor(1) as browser:
            shot = browser.submit(test_browser, server, c)
            bodies = suite(server, c)
            shot.result()
            return bodies
    except Exception as e:
        c.check(False, "%s raised %r" % (kind.name, e))
        return {}


def interrupt(signum, frame):
    """SIGINT, SIGTERM or SIGHUP: the servers stop at once, the rest unwinds and cleans up."""
    STOP.set()
    servers.stop_all()
    raise KeyboardInterrupt()


def main():
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, interrupt)
    c = Checks()
    work = tempfile.mkdtemp(prefix="orvana-e2e-programs-")
    os.chmod(work, 0o755)
    try:
        damaged_ephemeris(os.path.join(work, "damaged", "Ephe"), "sepl_18.se1", "truncated")
        programs = {"fault.cgi": FAULT, "damaged.cgi": servers.lay_out(PROGRAM, os.path.join(work, "damaged"))}
        # The servers side by side, and the direct runs beside them.
        with concurrent.futures.ThreadPoolExecutor(6) as pool:
            served = {kind.name: pool.submit(serve, kind, programs, c) for kind in servers.ALL}
            others = [pool.submit(test, c) for test in (test_direct, lambda c: test_damaged_files_in_turn(work, c),
                                                        lambda c: test_extreme_definitions(work, c),
                                                        lambda c: test_serve_script(work, c), test_two_servers)]
            direct = {q: split_response(run_direct(q)[1])[1] for q in SAME_EVERYWHERE}
            for query, body in direct.items():
                c.check(body[:6] == b"GIF89a", "direct %s: a GIF" % query)
                for name, bodies in served.items():
                    c.check(bodies.result().get(query) == body,
                            "%s: image of %s differs from the direct run" % (name, query))
            for future in others:
                try:
                    future.result()
                except Exception as e:
                    c.check(False, "direct tests raised %r" % e)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 1 if c.failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("interrupted", flush=True)
        sys.exit(130)
