#!/usr/bin/python3
"""End-to-end tests: the CGI program under a real lighttpd on 127.0.0.1, a real GIF decoder
(PIL) and a real browser (headless Chromium)."""
import io
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from PIL import Image

BUILD = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
FIXED = "year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15"
LIME, WHITE = (0, 255, 0), (255, 255, 255)
DIAGNOSTIC_MARKERS = (b"unexpected error", b"TWebModule1", b"AddressSanitizer", b"runtime error")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self):
        self.state = tempfile.mkdtemp(prefix="orvana-e2e-")
        self.port = free_port()
        conf = subprocess.check_output([os.path.join(HERE, "lighttpd.sh"), BUILD, str(self.port), self.state],
                                       text=True).strip()
        self.proc = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-f", conf])
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("lighttpd did not start")

    @property
    def base(self):
        return "http://127.0.0.1:%d/cgi-bin/orvana.cgi" % self.port

    def error_log(self):
        """The program's stderr as the server logged it."""
        try:
            with open(os.path.join(self.state, "cgi-error.log"), "rb") as f:
                return f.read()
        except OSError:
            return b""

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.state, ignore_errors=True)


def fetch(url, data=None, timeout=120):
    req = urllib.request.Request(url, data=data)
    if data is not None:
        req.add_header("Content-Type", "application/x-www-form-urlencoded")
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, dict(r.headers), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers), e.read()


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL:", what, flush=True)


def gif(server, c, query, what):
    status, headers, body = fetch(server.base + "/getimage?" + query)
    c.check(status == 200, "%s: status %s" % (what, status))
    c.check(headers.get("Content-Type") == "image/gif", "%s: content type %s" % (what, headers.get("Content-Type")))
    c.check(headers.get("Content-Length") == str(len(body)), "%s: content length" % what)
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
    status, headers, body = fetch(server.base)
    c.check(status == 200, "root: status")
    c.check(body.decode() == expected_root(), "root: exact page, got %r" % body[:400])
    status, _, body2 = fetch(server.base + "/")
    c.check(body2 == body, "root: '/' is the root page")
    date = {"year1": "1990", "month1": "6", "day1": "15", "hour1": "14", "minute1": "30", "second1": "5"}
    place = {"town1": "Warszawa", "geolon1": "21E00", "geolat1": "52N15", "zone1": "1", "dst1": "1"}
    date_q = "&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=5"
    place_q = "&town1=Warszawa&lon1=21E00&lat1=52N15&zon1=1&dst1=1"
    for kind, extra in ((1006, ""), (1000, date_q), (2000, date_q + place_q)):
        form = dict(date, **place, ctype=str(kind))
        _, _, b = fetch(server.base, urllib.parse.urlencode(form).encode())
        c.check(b.decode() == expected_root(kind, extra), "root: posted kind %d, got %r" % (kind, b[:400]))
    _, _, b = fetch(server.base, b"ctype=1000&year1=%22%3E%3Cscript%3Ealert(1)%3C/script%3E&debug=")
    text = b.decode()
    c.check("<script>" not in text and "&year1=%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E" in text,
            "root: posted markup comes back percent-encoded only: %r" % text[:400])
    c.check("&debug=&param" in text, "root: empty debug still passed on")
    before = server.error_log()
    _, _, b = fetch(server.base, b"ctype=abc")
    c.check(b.decode() == expected_root(77), "root: kind abc gives 77")
    c.check(b"unexpected error" not in b, "root: diagnostic not in page")
    c.check(b"WebModule1WebActionItem1Action() 1.010: unexpected error" in server.error_log()[len(before):],
            "root: diagnostic in the server's error log")
    status, _, _ = fetch(server.base + "/nothing-here")
    c.check(status == 404, "unknown path gives 404, got %s" % status)
    status, _, _ = fetch(server.base, b"x" * (70 * 1024))
    c.check(status == 413, "oversized body gives 413, got %s" % status)


def test_image(server, c):
    body, img = gif(server, c, FIXED + "&width=600&height=400", "600x400")
    c.check(img.size == (600, 400), "600x400: size %s" % (img.size,))
    rgb = img.convert("RGB")
    c.check(rgb.crop((400, 0, 600, 400)).getcolors() == [(200 * 400, LIME)],
            "600x400: only the fill colour right of the wheel")
    c.check(any(p != LIME for p in rgb.crop((390, 190, 400, 210)).getdata()),
            "600x400: the 400-pixel wheel reaches its right edge")
    c.check(rgb_at(img, 200, 200)[0] != LIME, "600x400: wheel inside the left square")
    for query, size in (("width=50&height=50", (100, 100)), ("width=abc", (480, 480)),
                        ("width=100000&height=100", (8192, 100))):
        _, img = gif(server, c, FIXED + "&" + query, query)
        c.check(img.size == size, "%s: size %s, expected %s" % (query, img.size, size))
    # Background modes: mode 1 lime corners, transparent; 0 white, none; 2 white, transparent; 3 white, none.
    for tm, corner, transparent in ((0, WHITE, False), (1, LIME, True), (2, WHITE, True), (3, WHITE, False)):
        _, img = gif(server, c, FIXED + "&tm=%d" % tm, "tm=%d" % tm)
        colour, index = rgb_at(img, 0, 0)
        c.check(colour == corner, "tm=%d: corner colour %s" % (tm, colour))
        t = img.info.get("transparency")
        c.check((t is not None) == transparent, "tm=%d: transparency %s" % (tm, t))
        if transparent:
            c.check(t == rgb_at(img, 1, 1)[1], "tm=%d: transparent index is the pixel at (1, 1)" % tm)
    _, img = gif(server, c, FIXED + "&ctype=7", "kind 7")
    c.check(len(img.getcolors()) == 1, "kind 7: one colour only")
    same = [gif(server, c, FIXED + "&ctype=%d" % k, "kind %d" % k)[0] for k in (1005, 1006, 1000)]
    c.check(same[0] == same[1] == same[2], "kinds 1005, 1006 and 1000 give the same bytes")
    c.check(gif(server, c, FIXED, "again")[0] == same[0], "the same query twice gives the same bytes")
    other_year = gif(server, c, FIXED.replace("year1=1990", "year1=1991"), "year 1991")[0]
    c.check(other_year != same[0], "a different year1 gives a different image")
    two = FIXED + "&ctype=2000&year2=2000&mon2=1&day2=1&hour2=12&min2=0&lon2=0E00&lat2=51N30"
    two_b = gif(server, c, two, "two charts")[0]
    c.check(gif(server, c, two.replace("year2=2000", "year2=2010"), "two charts, other")[0] != two_b,
            "a different second chart gives a different image")


def with_fields(**fields):
    pairs = [p.split("=", 1) for p in FIXED.split("&")]
    pairs = [(k, fields.pop(k)) if k in fields else (k, v) for k, v in pairs]
    pairs += list(fields.items())
    return "&".join("%s=%s" % kv for kv in pairs)


def run_direct(query):
    """Runs the program as the server would, without a server: exit code, stdout, stderr."""
    env = {k: v for k, v in os.environ.items() if k != "SE_EPHE_PATH"}
    env.update(REQUEST_METHOD="GET", SCRIPT_NAME="/cgi-bin/orvana.cgi", PATH_INFO="/getimage",
               SERVER_PROTOCOL="HTTP/1.1", QUERY_STRING=query)
    p = subprocess.run([os.path.join(BUILD, "orvana.cgi")], env=env, capture_output=True, timeout=300)
    return p.returncode, p.stdout, p.stderr


def test_bad_input(server, c):
    before = len(server.error_log())
    cases = (dict(mon1="0"), dict(mon1="13"), dict(day1="40"), dict(day1="-5"), dict(lat1="95N00"),
             dict(lon1="9" * 5000 + "E00"), dict(lon1="1E99999999999"), dict(width="8192", height="8192"),
             dict(width="%zz"), dict(lat1="%"), dict(ctype="%4"), dict(lon1="%00%ff"), dict(year1="-99999999"),
             dict(year1="2147483647"), dict(zon1="2147483647"), dict(dst1="-2147483648"), dict(sec1="99999999"),
             dict(hour1="-1", min1="99999"), dict(ctype="2000", year2="0", mon2="99", day2="-1", lat2="91S00"))
    for fields in cases:
        what = str(fields)[:60]
        query = with_fields(**dict(fields))
        status, headers, body = fetch(server.base + "/getimage?" + query)
        # 400 can only come from the server itself (it refuses some raw bytes in a query).
        c.check(status in (200, 400, 500), "bad input %s: status %s" % (what, status))
        for marker in DIAGNOSTIC_MARKERS:
            c.check(marker not in body, "bad input %s: diagnostic in body" % what)
        # The same query straight to the program, whatever the server lets through.
        rc, out, err = run_direct(query)
        c.check(rc == 0 and out.startswith(b"Status: 200 OK\r\nContent-Type: image/gif\r\n"),
                "bad input %s, direct: exit %d, %r" % (what, rc, out[:80]))
        c.check(b"AddressSanitizer" not in err and b"runtime error" not in err and b"LeakSanitizer" not in err,
                "bad input %s, direct: sanitizer report %r" % (what, err[-2000:]))
        if status == 200:
            c.check(body[:6] == b"GIF89a", "bad input %s: a GIF" % what)
    log = server.error_log()[before:]
    c.check(all(m not in log for m in (b"AddressSanitizer", b"LeakSanitizer", b"runtime error")),
            "no sanitizer report for bad input: %r" % log[-2000:])


def test_browser(server, c):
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
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    ok = os.path.exists(shot)
    c.check(ok, "browser: screenshot taken")
    if ok:
        img = Image.open(shot).convert("RGB")
        # The image sits at the page's body margin; the wheel occupies its upper 480x480.
        area = list(img.crop((8, 8, 488, 488)).getdata())
        dark = sum(1 for p in area if sum(p) < 200)
        coloured = sum(1 for p in area if max(p) - min(p) > 80 and p != LIME)
        c.check(dark > 500, "browser: the wheel's lines shown (%d dark pixels)" % dark)
        c.check(coloured > 200, "browser: the wheel's coloured glyphs shown (%d pixels)" % coloured)
        # Mode 1 corners are transparent: the page shows through, never the lime fill.
        c.check(img.getpixel((10, 10)) == WHITE and LIME not in set(area),
                "browser: transparent corners, got %s" % (img.getpixel((10, 10)),))
        c.check(img.getpixel((540, 300)) == WHITE, "browser: page background beside the image")
        if os.environ.get("ORVANA_KEEP_SCREENSHOT"):
            shutil.copy(shot, os.environ["ORVANA_KEEP_SCREENSHOT"])
    shutil.rmtree(out, ignore_errors=True)


def main():
    server = Server()
    c = Checks()
    try:
        for test in (test_root_page, test_image, test_bad_input, test_browser):
            try:
                test(server, c)
            except Exception as e:  # a crashed check counts as a failure, the others still run
                c.check(False, "%s raised %r" % (test.__name__, e))
    finally:
        server.stop()
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
