"""The three web servers of the end-to-end tests on 127.0.0.1: lighttpd with mod_cgi, nginx with
fcgiwrap, Apache with mod_cgi. Each is started in the foreground in a process group of its own,
on a free port, with every file it writes in a temporary state folder; stopping it ends the whole
group and removes the folder. A server also ends when the harness dies (parent-death signal),
and stop_all() ends every server still running (the harness calls it when interrupted)."""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = "orvana.cgi"


def lay_out(program, folder, ephe=None):
    """A program folder as the build lays it out, readable by anyone: the program (a hard link,
    else a copy) and Ephe/ (a link to 'ephe', by default the ephemeris folder the build uses; an
    Ephe/ already in the folder stays). Returns the program's path."""
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    real = os.path.realpath(program)
    dest = os.path.join(folder, os.path.basename(real))
    try:
        os.link(real, dest)
    except OSError:
        shutil.copy2(real, dest)
    if not os.path.lexists(os.path.join(folder, "Ephe")):
        os.symlink(ephe or os.path.realpath(os.path.join(os.path.dirname(real), "Ephe")), os.path.join(folder, "Ephe"))
    # Whatever the umask of the checkout and the build: a server that drops root reads it all.
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            if not os.path.islink(path):
                mode = os.stat(path).st_mode
                os.chmod(path, mode | 0o444 | (0o111 if mode & 0o100 else 0))
    return dest


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


_libc = ctypes.CDLL(None, use_errno=True)
# Processes a server leaves behind when its leader ends come to the harness rather than to
# init, which may never reap them; stop() reaps them by their group.
_libc.prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
# What the harness creates can be read by a server that drops root.
os.umask(0o022)


def die_with_parent():
    """Runs in a child before exec: SIGTERM when the harness goes away. Only the child itself
    gets it, not what it forks later: every server here ends its own workers on SIGTERM."""
    _libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


_live = set()
_live_lock = threading.Lock()


def stop_all():
    """Stops every server that is still running."""
    with _live_lock:
        running = list(_live)
    for server in running:
        server.stop()


def _wait_for_port(port, procs, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for p in procs:
            if p.poll() is not None:
                return False
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


class Server:
    """One server; subclasses write their configuration and name their commands."""
    name = "?"

    def __init__(self, build, programs=None):
        """programs: further names under cgi-bin and the files they link to."""
        self.build = os.path.realpath(build)
        self.programs = {PROGRAM: os.path.join(self.build, PROGRAM)}
        self.programs.update(programs or {})
        self.state = tempfile.mkdtemp(prefix="orvana-e2e-%s-" % self.name)
        os.chmod(self.state, 0o755)  # a server that drops root still reaches the program
        self.port = free_port()
        self.www = os.path.join(self.state, "www")
        os.makedirs(os.path.join(self.www, "cgi-bin"))
        self.procs = []

    @property
    def base(self):
        return self.base_of(PROGRAM)

    def base_of(self, program):
        return "http://127.0.0.1:%d/cgi-bin/%s" % (self.port, program)

    def publish(self):
        """The programs under cgi-bin as links: each finds Ephe/ and its data beside its real file."""
        for name, target in self.programs.items():
            link = os.path.join(self.www, "cgi-bin", name)
            if not os.path.lexists(link):
                os.symlink(target, link)

    def spawn(self, argv, log):
        out = open(os.path.join(self.state, log), "ab")
        p = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=out, cwd=self.state,
                             start_new_session=True, preexec_fn=die_with_parent)
        out.close()
        self.procs.append(p)
        return p

    def start(self):
        with _live_lock:
            _live.add(self)
        try:
            self.launch()
            if not _wait_for_port(self.port, self.procs):
                raise RuntimeError("%s did not start: %s" % (self.name, self.startup_log()[-2000:]))
        except BaseException:
            self.stop()
            raise
        return self

    def _logs(self):
        return sorted(os.path.join(self.state, f) for f in os.listdir(self.state) if f.endswith(".log"))

    def startup_log(self):
        return b"".join(_read(f) for f in self._logs())

    def log_mark(self):
        """Where each log file ends now."""
        return {f: os.path.getsize(f) for f in self._logs()}

    def log_since(self, mark, expect=None, seconds=3):
        """What the server logged since the mark, the program's stderr included. A server may
        write a program's stderr after the response: with 'expect', wait until it is there."""
        deadline = time.time() + seconds
        while True:
            text = b"".join(_read(f)[mark.get(f, 0):] for f in self._logs())
            if expect is None or expect in text or time.time() > deadline:
                return text
            time.sleep(0.05)

    def stop(self):
        # Newest first: the front server goes before the FastCGI wrapper behind it. Whatever of
        # a group outlives its leader (workers, programs) ends with it.
        for p in reversed(self.procs):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(p.pid, sig)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    pass
            while True:  # the group's orphans
                try:
                    if os.waitpid(-p.pid, 0)[0] == 0:
                        break
                except ChildProcessError:
                    break
        self.procs = []
        shutil.rmtree(self.state, ignore_errors=True)
        with _live_lock:
            _live.discard(self)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class Lighttpd(Server):
    name = "lighttpd"

    def launch(self):
        conf = subprocess.check_output([os.path.join(HERE, "lighttpd.sh"), self.build, str(self.port), self.state],
                                       text=True).strip()
        self.publish()
        self.spawn(["/usr/sbin/lighttpd", "-D", "-f", conf], "server.log")


class NginxFcgiwrap(Server):
    name = "nginx"

    def launch(self):
        self.publish()
        sock = os.path.join(self.state, "fcgiwrap.sock")
        tmp = os.path.join(self.state, "tmp")
        os.makedirs(tmp)
        # -f: the program's stderr travels to nginx, which writes it to its error log. One
        # process, no pre-forked workers: those would outlive a master that is killed.
        self.spawn(["/usr/sbin/fcgiwrap", "-f", "-s", "unix:" + sock], "fcgiwrap.log")
        deadline = time.time() + 10
        while not os.path.exists(sock) and time.time() < deadline:
            time.sleep(0.02)
        user = "user root root;" if os.geteuid() == 0 else ""
        conf = os.path.join(self.state, "nginx.conf")
        with open(conf, "w") as f:
            f.write("""daemon off;
worker_processes 1;
pid %(s)s/nginx.pid;
error_log %(s)s/error.log warn;
%(user)s
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path %(t)s/body;
  proxy_temp_path %(t)s/proxy;
  fastcgi_temp_path %(t)s/fastcgi;
  uwsgi_temp_path %(t)s/uwsgi;
  scgi_temp_path %(t)s/scgi;
  client_max_body_size 4m;
  server {
    listen 127.0.0.1:%(port)d;
    root %(www)s;
    location ~ ^/cgi-bin/[^/]+\.cgi(/|$) {
      fastcgi_split_path_info ^(/cgi-bin/[^/]+\.cgi)(.*)$;
      fastcgi_param SCRIPT_FILENAME %(www)s$fastcgi_script_name;
      fastcgi_param SCRIPT_NAME $fastcgi_script_name;
      fastcgi_param PATH_INFO $fastcgi_path_info;
      fastcgi_param QUERY_STRING $query_string;
      fastcgi_param REQUEST_METHOD $request_method;
      fastcgi_param CONTENT_TYPE $content_type;
      fastcgi_param CONTENT_LENGTH $content_length;
      fastcgi_param REQUEST_URI $request_uri;
      fastcgi_param SERVER_PROTOCOL $server_protocol;
      fastcgi_param GATEWAY_INTERFACE CGI/1.1;
      fastcgi_param SERVER_SOFTWARE nginx/$nginx_version;
      fastcgi_param REMOTE_ADDR $remote_addr;
      fastcgi_param REMOTE_PORT $remote_port;
      fastcgi_param SERVER_ADDR $server_addr;
      fastcgi_param SERVER_PORT $server_port;
      fastcgi_param SERVER_NAME $server_name;
      fastcgi_pass unix:%(sock)s;
    }
  }
}
""" % dict(s=self.state, t=tmp, user=user, port=self.port, www=self.www, sock=sock))
        self.spawn(["/usr/sbin/nginx", "-e", os.path.join(self.state, "error.log"), "-p", self.state, "-c", conf],
                   "server.log")


class Apache(Server):
    name = "apache"
    MODULES = "/usr/lib/apache2/modules"

    def publish(self):
        # As root Apache hands requests to an unprivileged user, who may not reach the build
        # folder: each program is laid out afresh in the state folder.
        if os.geteuid() == 0:
            for name, target in list(self.programs.items()):
                real = os.path.realpath(target)
                folder = os.path.join(self.state, "programs", name)
                self.programs[name] = lay_out(real, folder, os.path.realpath(os.path.join(os.path.dirname(real), "Ephe")))
        Server.publish(self)

    def launch(self):
        self.publish()
        user = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
        conf = os.path.join(self.state, "apache.conf")
        modules = "".join("LoadModule %s_module %s/mod_%s.so\n" % (m, self.MODULES, m)
                          for m in ("mpm_prefork", "authz_core", "alias", "cgi"))
        with open(conf, "w") as f:
            f.write("""%(modules)s%(user)sServerRoot %(s)s
ServerName 127.0.0.1
Listen 127.0.0.1:%(port)d
PidFile %(s)s/apache.pid
DefaultRuntimeDir %(s)s
Mutex file:%(s)s default
ErrorLog %(s)s/error.log
LogLevel warn
StartServers 2
MinSpareServers 1
MaxSpareServers 4
DocumentRoot %(www)s
ScriptAlias /cgi-bin/ %(www)s/cgi-bin/
<Directory %(www)s/cgi-bin>
  Options +ExecCGI +FollowSymLinks
  Require all granted
</Directory>
""" % dict(modules=modules, user=user, s=self.state, port=self.port, www=self.www))
        self.spawn(["/usr/sbin/apache2", "-DFOREGROUND", "-f", conf], "server.log")


ALL = (Lighttpd, NginxFcgiwrap, Apache)
