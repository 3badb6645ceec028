#!/usr/bin/env python3
"""The real TRELMO.exe under Wine and openbox: installed by the installer, a new
user's first start played by keys, its league files held byte for byte to what the
Linux program writes for the same keys, a second start, and the uninstaller
started from the program's menu.

  desktop_scenario.py --state DIR --set DIR --linux-trelmo PATH [--keep]

Without --linux-trelmo (or with an empty one) everything else is checked and the
test ends as skipped, the comparison not having been made.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

# No compiled copies of the helpers in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installer_scenarios import Installer  # noqa: E402
from winetest import SKIP, UNINSTALL_KEY, Checks, Scenario, State, has_text, need_tools, same, wait_until, xdotool  # noqa: E402

LEAGUE_FILES = ("GOLF.NAM", "GOLF.SCR", "GOLF.HLD")


class Keys:
    """Keys to whichever program has the focus, and the windows it shows."""

    def __init__(self, shots_dir):
        self.active = None
        self.shots_dir = shots_dir
        self.shot_prefix = ""

    def wait_for(self, pattern, not_window=None, tries=600):
        """Waits until the focused window is titled pattern (a whole-title regular
        expression) and is not not_window; keys typed next go to it."""
        regex = re.compile(f"^({pattern})$")
        for _ in range(tries):
            window = xdotool("getactivewindow")
            if window and window != not_window and regex.match(xdotool("getwindowname", window)):
                self.active = window
                # A window that has just come up under Wine may not take keys yet.
                time.sleep(0.3)
                return True
            time.sleep(0.05)
        if tries != 100:  # advance() tries again after a quiet wait
            print(f"    no focused window '{pattern}' (focused: '{xdotool('getactivewindow', 'getwindowname')}')")
        return False

    def advance(self, key, pattern):
        """Presses key until the focus moves to a window titled pattern: the first
        windows of a program starting under Wine can miss a key."""
        start = self.active
        for _ in range(3):
            self.keys(key)
            if self.wait_for(pattern, start, 100):
                return True
        return self.wait_for(pattern, start, 1)

    @staticmethod
    def keys(*names):
        xdotool("key", "--delay", "40", *names)
        return True

    @staticmethod
    def typed(text):
        xdotool("type", "--delay", "20", text)
        return True

    def shot(self, name):
        if self.shots_dir:
            subprocess.run(["import", "-window", "root", os.path.join(self.shots_dir, f"{self.shot_prefix}{name}.png")],
                           stderr=subprocess.DEVNULL)
        return True

    def play_first_start(self):
        """A new user's first start: the title page, GOLF through "New File Setup" by
        Enter alone, one player, one score, exit."""
        w, k, t = self.wait_for, self.keys, self.typed
        if not (w("Scorvale") and self.shot("title-page") and self.advance("Return", r"Scorvale file to load\?")
                and self.advance("Return", "New File Setup")):
            return False
        for answer in ("12", "20", "71.5", "125", "80", "Wine League"):
            t(answer)
            k("Return")
        self.shot("new-file-setup")
        k("Return")
        return (w("Scorvale .* Main Menu") and self.shot("main-menu") and k("alt+m")
                and w("File modification menu") and k("alt+a")
                and w("Input Form") and k("Return")  # the first free number
                and w("Input Form", self.active) and t("Ann") and k("Return")
                and w("Input Form", self.active) and k("Return")  # maximum index 36.4
                and w("Scorvale") and k("Return")  # "You may now input scores ..."
                and w("Input Player Scores") and k("Escape")  # no earlier games
                and w("File modification menu") and k("alt+x")
                and w("Scorvale .* Main Menu") and k("alt+p")
                and w("Player's Menu") and k("alt+a")
                and w("Scorvale") and k("Return")  # Ann in the player selection
                and w("Input Player Scores") and t("85") and k("Return") and self.shot("score-results") and k("Return")
                and w("Player's Menu") and k("Escape")
                and w("Scorvale .* Main Menu") and k("alt+x"))


def ended(proc):
    """The program ends within 30 s with success."""
    try:
        rc = proc.wait(30)
    except subprocess.TimeoutExpired:
        print("    still running")
        return False
    if rc != 0:
        print(f"    exit code {rc}")
    return rc == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--set", required=True, help="the installation set with the real TRELMO.exe")
    parser.add_argument("--linux-trelmo", default="", help="the Linux desktop program")
    parser.add_argument("--keep", action="store_true", help="keep a screenshot of each step")
    args = parser.parse_args()
    need_tools("Xvfb", "xdotool", "openbox", "x86_64-w64-mingw32-objdump")
    if args.keep:
        need_tools("import")
    if args.linux_trelmo and not os.path.isfile(args.linux_trelmo):
        print(f"no Linux program at {args.linux_trelmo}: build it first (the ci workflow), "
              "or configure with -DSCORVALE_LINUX_TRELMO= to leave the comparison out")
        return 1
    state = State(args.state)
    check = Checks()
    with Scenario(state, "desktop", checks=check) as s:
        s.start_wm()
        keys = Keys(s.prefix + "-shots" if args.keep else None)
        if keys.shots_dir:
            os.makedirs(keys.shots_dir, exist_ok=True)

        # The same keys to the Linux program first, for the bytes it writes.
        linux_dir = None
        if args.linux_trelmo:
            linux_dir = os.path.join(state.dir, "linux-trelmo")
            shutil.rmtree(linux_dir, ignore_errors=True)
            os.makedirs(os.path.join(linux_dir, "home"))
            shutil.copy2(args.linux_trelmo, os.path.join(linux_dir, "trelmo"))
            env = dict(os.environ, HOME=os.path.join(linux_dir, "home"), LANG="C.UTF-8", QT_QPA_PLATFORM="xcb",
                       XDG_CONFIG_HOME=os.path.join(linux_dir, "home", ".config"), DISPLAY=s.display)
            keys.shot_prefix = "linux-"
            app = subprocess.Popen(["./trelmo"], cwd=linux_dir, env=env, stdout=s.log, stderr=s.log)
            check("the Linux program plays the first start by keys", keys.play_first_start)
            check("the Linux program ends", lambda: ended(app))

        keys.shot_prefix = "windows-"
        t = Installer(s, check, os.path.abspath(args.set), "")
        t.put_set()
        t.install_yes()
        check("the installed TRELMO.exe is the desktop program",
              lambda: same(os.path.join(t.set_dir, "TRELMO.exe"), s.c("TRELMO/TRELMO.exe")))
        imports = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", s.c("TRELMO/TRELMO.exe")],
                                 stdout=subprocess.PIPE).stdout.decode(errors="replace")
        check("TRELMO.exe needs no library beside it",
              not re.search(r"DLL Name: (libstdc|libgcc|libwinpthread|Qt6)", imports, re.I))

        print("  -- the first start, by keys")
        app = s.start(s.c("TRELMO"), "C:\\TRELMO\\TRELMO.exe")
        check("C:\\TRELMO\\TRELMO.exe plays the first start by keys", keys.play_first_start)
        check("it ends on E&xit program", lambda: ended(app))
        for f in LEAGUE_FILES:
            check(f"{f} is in C:\\TRELMO\\", lambda f=f: os.path.isfile(s.c("TRELMO/" + f)))
            if linux_dir:
                check(f"{f} is byte for byte what the Linux program writes",
                      lambda f=f: same(os.path.join(linux_dir, f), s.c("TRELMO/" + f)))
        check("GOLF.SCR has Windows line ends and a decimal point", lambda: has_text(s.c("TRELMO/GOLF.SCR"), "71.5\r\n"))

        print("  -- a second start opens GOLF; the menu's uninstall starts the uninstaller")
        app = s.start(s.c("TRELMO"), "C:\\TRELMO\\TRELMO.exe")
        check("the league choice comes first", lambda: keys.wait_for(r"Scorvale file to load\?"))
        check("GOLF opens at the main menu", lambda: keys.advance("Return", "Scorvale .* Main Menu"))
        keys.shot("second-start")
        keys.keys("alt+f", "u")
        check("asks before uninstalling; Yes starts the uninstaller", lambda: s.answer("Warning", "y"))
        check("the program ends for the uninstaller", lambda: ended(app))
        check("the uninstaller asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
        check("asks separately about the league files; No keeps them", lambda: s.answer("Uninstalling Scorvale", "n"))
        check("says it is done", lambda: s.answer("Uninstalling Scorvale", "Return"))
        check("the program is removed", lambda: wait_until(30, lambda: not os.path.exists(s.c("TRELMO/TRELMO.exe"))))
        for f in LEAGUE_FILES:
            check(f"{f} stays", lambda f=f: os.path.isfile(s.c("TRELMO/" + f)))
        check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))
        if keys.shots_dir:
            print(f"screenshots in {keys.shots_dir}")
    rc = check.verdict()
    if rc == 0 and not linux_dir:
        print("skipped: no Linux program (SCORVALE_LINUX_TRELMO) to hold the league files to")
        return SKIP
    return rc


if __name__ == "__main__":
    sys.exit(main())
