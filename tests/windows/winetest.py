"""Wine prefixes, X displays and checks shared by the Windows tests.

Every Windows test of a build keeps its Wine state in one directory (the
build's wine/): a template prefix made once per ctest run, the prefix the
GoogleTest programs share, and one prefix per scenario. Xvfb pids go to
pids/ there so that the fixture's cleanup can stop what a killed test left.
"""

import contextlib
import fcntl
import filecmp
import glob
import hashlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests

UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale"


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def find_wine():
    """Debian's wine64 keeps its programs out of PATH."""
    wine = None
    for candidate in ("/usr/lib/wine/wine64", shutil.which("wine64")):
        if candidate and os.access(candidate, os.X_OK):
            wine = candidate
            break
    if not wine:
        skip("wine64 is not installed")
    for name in ("wineserver64", "wineserver"):
        server = os.path.join(os.path.dirname(wine), name)
        if os.access(server, os.X_OK):
            return wine, server
    server = shutil.which("wineserver")
    if not server:
        skip("wineserver is not installed")
    return wine, server


def need_tools(*tools):
    for tool in tools:
        if not shutil.which(tool):
            skip(f"{tool} is not installed")


class State:
    """The Wine state of one build: state_dir holds every prefix of its tests."""

    def __init__(self, state_dir):
        self.dir = os.path.abspath(state_dir)
        self.template = os.path.join(self.dir, "template")
        self.shared = os.path.join(self.dir, "tests")
        self.pids = os.path.join(self.dir, "pids")
        self.home = os.path.join(self.dir, "home")
        self.wine, self.wineserver = find_wine()

    def env(self, prefix, display=None):
        env = dict(os.environ)
        # Names beyond ASCII on Wine's command lines and in its registry.
        env["LC_ALL"] = "C.UTF-8"
        env["HOME"] = self.home
        env["WINEDEBUG"] = "-all"
        # No Mono or Gecko downloads, and no menu entries or links in HOME.
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
        env.pop("WINEARCH", None)
        env["WINEPREFIX"] = prefix
        if display:
            env["DISPLAY"] = display
        else:
            env.pop("DISPLAY", None)
        return env

    @contextlib.contextmanager
    def lock(self):
        os.makedirs(self.dir, exist_ok=True)
        with open(os.path.join(self.dir, "lock"), "w") as f:
            fcntl.flock(f, fcntl.LOCK_EX)
            yield

    def stop_server(self, prefix):
        if not os.path.isdir(prefix):
            return
        env = self.env(prefix)
        subprocess.run([self.wineserver, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with contextlib.suppress(subprocess.TimeoutExpired):
            subprocess.run([self.wineserver, "-w"], env=env, timeout=20, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def prefixes(self):
        return [p for p in glob.glob(os.path.join(self.dir, "*")) if os.path.isdir(os.path.join(p, "drive_c"))]

    def make_template(self):
        """wineboot once; the user's folders, links into HOME, become the prefix's own."""
        if os.path.isdir(self.template):
            self.stop_server(self.template)
            shutil.rmtree(self.template)
        os.makedirs(self.home, exist_ok=True)
        env = self.env(self.template)
        boot = subprocess.run([self.wine, "wineboot", "-i"], env=env, timeout=300, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
        if boot.returncode != 0:
            sys.stdout.write(boot.stdout.decode(errors="replace"))
            raise RuntimeError("wineboot failed")
        subprocess.run([self.wineserver, "-w"], env=env, timeout=120)
        for link in glob.glob(os.path.join(self.user_dir(self.template), "*")):
            if os.path.islink(link):
                os.unlink(link)
                os.mkdir(link)
        open(os.path.join(self.template, ".scorvale-template"), "w").close()

    def ensure_template(self):
        if not os.path.exists(os.path.join(self.template, ".scorvale-template")):
            self.make_template()

    @staticmethod
    def user_dir(prefix):
        users = os.path.join(prefix, "drive_c", "users")
        return sorted(os.path.join(users, u) for u in os.listdir(users) if u != "Public")[0]

    def copy_template(self, prefix):
        """A fresh prefix. The large Windows files, which Wine never writes, are hard links
        into the template; everything else is copied."""
        if os.path.isdir(prefix):
            self.stop_server(prefix)
            shutil.rmtree(prefix)
        windows = os.path.join(self.template, "drive_c", "windows")

        def copy(src, dst):
            if os.path.getsize(src) > 65536 and src.startswith(windows + os.sep):
                os.link(src, dst)
            else:
                shutil.copy2(src, dst)

        shutil.copytree(self.template, prefix, symlinks=True, copy_function=copy)
        os.unlink(os.path.join(prefix, "dosdevices", "c:"))
        os.symlink("../drive_c", os.path.join(prefix, "dosdevices", "c:"))

    def shared_prefix(self):
        """The prefix the GoogleTest programs share (their tests write only below their
        own temporary folders), made from the template when it is not there."""
        with self.lock():
            if not os.path.exists(os.path.join(self.shared, ".scorvale-ready")):
                self.ensure_template()
                self.copy_template(self.shared)
                open(os.path.join(self.shared, ".scorvale-ready"), "w").close()
        return self.shared

    def setup(self):
        """A new template and shared prefix for this ctest run."""
        with self.lock():
            self.cleanup(remove=True)
            self.make_template()
        self.shared_prefix()

    def cleanup(self, remove=False):
        """Stops every wineserver and Xvfb of this build's tests."""
        for prefix in self.prefixes():
            self.stop_server(prefix)
        for pid_file in glob.glob(os.path.join(self.pids, "*")):
            with contextlib.suppress(ValueError, OSError):
                pid = int(open(pid_file).read())
                # Only an Xvfb: the number may have been given to another process since.
                if open(f"/proc/{pid}/cmdline", "rb").read().split(b"\0")[0].endswith(b"Xvfb"):
                    os.kill(pid, signal.SIGTERM)
            os.unlink(pid_file)
        if remove:
            for prefix in self.prefixes():
                shutil.rmtree(prefix)


def run_program(state, argv, cwd=None):
    """Runs a Windows program in the shared prefix with a persistent wineserver;
    its standard output with Unix line ends (GoogleTest's test list is parsed)."""
    prefix = state.shared_prefix()
    env = state.env(prefix)
    # A server that outlives one program spares the next one Wine's start.
    subprocess.run([state.wineserver, "-p30"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc = subprocess.Popen([state.wine] + argv, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Wine's own services, started by the first program, keep the pipes open: the
    # output ends when the program has ended and nothing more is waiting.
    outputs = {proc.stdout.fileno(): (sys.stdout.buffer, [b""]), proc.stderr.fileno(): (sys.stderr.buffer, [b""])}
    while outputs:
        ready = select.select(list(outputs), [], [], 0.1)[0]
        if not ready and proc.poll() is not None:
            break
        for fd in ready:
            out, held = outputs[fd]
            chunk = os.read(fd, 65536)
            if not chunk:
                del outputs[fd]
                continue
            chunk = held[0] + chunk
            held[0] = b"\r" if chunk.endswith(b"\r") else b""
            out.write((chunk[:-1] if held[0] else chunk).replace(b"\r\n", b"\n"))
            out.flush()
    for out, held in outputs.values():
        out.write(held[0])
        out.flush()
    return proc.wait()


class Checks:
    """Named checks: each prints ok or FAIL; the verdict fails if any failed."""

    def __init__(self):
        self.passed = 0
        self.failures = []

    def __call__(self, what, test):
        try:
            ok = bool(test() if callable(test) else test)
        except Exception as e:  # a check that cannot even be made fails
            print(f"    {type(e).__name__}: {e}")
            ok = False
        if ok:
            self.passed += 1
            print(f"  ok   {what}", flush=True)
        else:
            self.failures.append(what)
            print(f"  FAIL {what}", flush=True)
        return ok

    def verdict(self):
        print()
        for f in self.failures:
            print(f"failed: {f}")
        print(f"{self.passed} passed, {len(self.failures)} failed")
        return 1 if self.failures else 0


def wait_until(seconds, test):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.1)
    return test()


class Scenario:
    """One test's own Wine prefix and X display; stops both when it ends."""

    def __init__(self, state, name, keep=False, checks=None):
        self.state = state
        self.name = name
        self.keep = keep
        self.checks = checks
        self.prefix = os.path.join(state.dir, "scenario-" + name)
        self.log = open(os.path.join(state.dir, f"scenario-{name}.log"), "ab")
        self.xvfb = None
        self.display = None
        self.wm = None
        self.set_name = "setup"
        self.desktop_name = "Desktop"

    def __enter__(self):
        with self.state.lock():
            self.state.ensure_template()
        self.state.copy_template(self.prefix)
        self.user_name = os.path.basename(State.user_dir(self.prefix))
        self.start_x()
        return self

    def __exit__(self, *exc):
        self.state.stop_server(self.prefix)
        if exc[0] is not None or (self.checks is not None and self.checks.failures):
            print(f"  -- the end of {self.log.name}")
            for line in self.log_tail():
                print(f"  | {line}")
        if self.wm:
            self.wm.terminate()
            self.wm.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
            with contextlib.suppress(FileNotFoundError):
                os.unlink(self.pid_file)
        return False

    def start_x(self):
        """Xvfb picks a free display itself; tests running at once never share one."""
        os.makedirs(self.state.pids, exist_ok=True)
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        self.pid_file = os.path.join(self.state.pids, f"xvfb-{self.name}")
        with open(self.pid_file, "w") as f:
            f.write(str(self.xvfb.pid))
        with os.fdopen(read) as r:
            number = r.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display  # for xdotool
        # A program started before the display answers cannot show its windows: a message
        # box that fails reads as No. On a loaded machine the display can take a while.
        if not wait_until(60, lambda: subprocess.run(["xdotool", "getdisplaygeometry"], stdout=subprocess.DEVNULL,
                                                     stderr=subprocess.DEVNULL).returncode == 0):
            raise RuntimeError(f"Xvfb's display {self.display} does not answer")

    def start_wm(self):
        ready = os.path.join(self.state.dir, f"wm-ready-{self.name}")
        with contextlib.suppress(FileNotFoundError):
            os.unlink(ready)
        self.wm = subprocess.Popen(["openbox", "--startup", f"touch {ready}"], stdout=self.log, stderr=self.log)
        wait_until(10, lambda: os.path.exists(ready))

    def env(self):
        env = self.state.env(self.prefix, self.display)
        # Wine's own errors go to this scenario's log, shown when a check fails.
        env["WINEDEBUG"] = "-all,err+all"
        return env

    def log_tail(self, lines=40):
        """The end of this scenario's log (Xvfb, the window manager and Wine's errors)."""
        self.log.flush()
        with open(self.log.name, "rb") as f:
            text = f.read().decode("utf-8", "replace").splitlines()
        return text[-lines:]

    # ------------------------------------------------------------ programs
    def start(self, cwd, *argv):
        """Starts a Windows program in the background."""
        return subprocess.Popen([self.state.wine] + list(argv), cwd=cwd, env=self.env(), stdout=self.log,
                                stderr=self.log)

    def run(self, *argv, cwd=None, timeout=60):
        """Runs a Windows program to its end; its output is in .stdout. A file, not a
        pipe: Wine's services, started with the first program, would keep a pipe open."""
        with tempfile.TemporaryFile() as out:
            proc = subprocess.run([self.state.wine] + list(argv), cwd=cwd or self.c(""), env=self.env(),
                                  stdout=out, stderr=self.log, timeout=timeout)
            out.seek(0)
            proc.stdout = out.read()
        return proc

    @staticmethod
    def finished_with(proc, code, seconds=60):
        try:
            rc = proc.wait(seconds)
        except subprocess.TimeoutExpired:
            print("    still running")
            return False
        if rc != code:
            print(f"    exit code {rc}, expected {code}")
        return rc == code

    # ------------------------------------------------------------ files
    def c(self, path):
        return os.path.join(self.prefix, "drive_c", path)

    def set_file(self, name):
        return self.c(os.path.join(self.set_name, name))

    def desktop_link(self):
        return self.c(os.path.join("users", self.user_name, self.desktop_name, "Scorvale.lnk"))

    def put_set(self, source):
        shutil.rmtree(self.c(self.set_name), ignore_errors=True)
        shutil.copytree(source, self.c(self.set_name))

    def no_staged_copies(self):
        return not glob.glob(self.c("TRELMO/*.new")) and not glob.glob(self.c("windows/*.new"))

    def make_read_only(self, windows_path):
        self.run("cmd", "/c", "attrib", "+r", windows_path)

    def snapshot(self):
        """Every file of the C: drive with its checksum, temporary files aside."""
        root = self.c("")
        pruned = re.compile(r"^\./(users/.+/Temp|windows/temp)$")
        lines = []
        for d, dirs, files in os.walk(root):
            rel = "." + d[len(root.rstrip("/")):]
            lines.append(rel)
            dirs[:] = [x for x in dirs if not pruned.match(f"{rel}/{x}")]
            for name in files + [x for x in dirs if os.path.islink(os.path.join(d, x))]:
                path = os.path.join(d, name)
                if os.path.isfile(path):
                    lines.append(f"{rel}/{name} {hashlib.md5(open(path, 'rb').read()).hexdigest()}")
                else:
                    lines.append(f"{rel}/{name}")
        return sorted(lines)

    # ------------------------------------------------------------ registry
    def reg_query(self, key, name):
        out = self.run("reg", "query", key, "/v", name).stdout.decode("utf-8", "replace")
        for line in out.replace("\r", "").split("\n"):
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[0] == name:
                return parts[1], (parts[2] if len(parts) == 3 else "")
        return None, None

    def reg_value(self, key, name):
        kind, value = self.reg_query(key, name)
        return value if kind == "REG_SZ" else None

    def reg_number(self, key, name):
        kind, value = self.reg_query(key, name)
        return int(value, 16) if kind == "REG_DWORD" else None

    def no_key(self, key):
        return self.run("reg", "query", key).returncode != 0

    # ------------------------------------------------------------ windows and keys
    def answer(self, title, key):
        """Waits for a message box by its exact title (a regular expression), presses key
        in it and waits for it to close. A key lost while the box was still settling is
        pressed again; the box is the same window until it closes."""
        w = None
        for _ in range(300):
            found = windows_named(title)
            if found:
                w = found[0]
                break
            time.sleep(0.1)
        if not w:
            print(f"    no message box titled '{title}'")
            return False
        time.sleep(0.3)
        for attempt in (1, 2, 3):
            xdotool("windowfocus", "--sync", w)
            xdotool("key", "--clearmodifiers", key)
            for _ in range(attempt * 30):
                if w not in windows_named(title):
                    return True
                time.sleep(0.1)
        print(f"    message box '{title}' did not close")
        return False


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          timeout=30).stdout.decode(errors="replace").strip()


def windows_named(title):
    out = xdotool("search", "--name", f"^{title}$")
    return out.split() if out else []


def same(a, b):
    return filecmp.cmp(a, b, shallow=False)


def read_only(path):
    """Wine keeps the read-only attribute as the owner's write permission."""
    return not os.stat(path).st_mode & 0o200


def has_text(path, text):
    return text.encode() in open(path, "rb").read()


def empty_dir(path):
    return os.path.isdir(path) and not os.listdir(path)
