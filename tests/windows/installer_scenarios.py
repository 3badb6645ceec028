#!/usr/bin/env python3
"""The installer and the uninstaller end to end under Wine, one scenario per run:
Xvfb gives Wine a display and xdotool answers the message boxes. The set's
TRELMO.exe is a stand-in (the command-line program): the installer only copies it.

  installer_scenarios.py --state DIR --set DIR --stand-in EXE --version V SCENARIO
"""

import argparse
import os
import shutil
import sys
import time

# No compiled copies of the helpers in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winetest import (UNINSTALL_KEY, Checks, Scenario, State, empty_dir, has_text, need_tools,  # noqa: E402
                      read_only, same, wait_until, windows_named)

NEWER_MANUAL = b"A newer manual.\r\n"


class Installer:
    def __init__(self, s, check, set_dir, version):
        self.s = s
        self.check = check
        self.set_dir = set_dir
        self.version = version

    def put_set(self):
        self.s.put_set(self.set_dir)

    def newer_manual(self):
        """Puts a newer manual into the set; returns its path for check_installed."""
        path = os.path.join(self.s.state.dir, f"newer-manual-{self.s.name}.txt")
        with open(path, "wb") as f:
            f.write(NEWER_MANUAL)
        shutil.copyfile(path, self.s.set_file("TRELMO.txt"))
        return path

    def start_installer(self):
        return self.s.start(self.s.c(self.s.set_name), f"C:\\{self.s.set_name}\\Kestrup.exe")

    def install_yes(self):
        """Runs the installer from the set's directory and answers Yes, then OK."""
        s, check = self.s, self.check
        proc = self.start_installer()
        check("asks 'Installing Scorvale'; Yes goes on", lambda: s.answer("Installing Scorvale", "y"))
        check("says 'Finished.'", lambda: s.answer(r"Finished\.", "Return"))
        check("the installer ends with success", lambda: s.finished_with(proc, 0))
        check("the batch file deletes the installer, then itself",
              lambda: wait_until(30, lambda: empty_dir(s.c(s.set_name))))

    def installed_kb(self):
        size = sum(os.path.getsize(self.s.c(f))
                   for f in ("TRELMO/TRELMO.exe", "TRELMO/TRELMO.txt", "TRELMO/Pointer.html", "windows/Scorvale.exe"))
        return (size + 1023) // 1024

    def check_installed(self, manual):
        s, check, key = self.s, self.check, UNINSTALL_KEY
        check("TRELMO.exe is in C:\\TRELMO\\",
              lambda: same(os.path.join(self.set_dir, "TRELMO.exe"), s.c("TRELMO/TRELMO.exe")))
        check("TRELMO.txt is in C:\\TRELMO\\", lambda: same(manual, s.c("TRELMO/TRELMO.txt")))
        check("Pointer.html is in C:\\TRELMO\\",
              lambda: same(os.path.join(self.set_dir, "Pointer.html"), s.c("TRELMO/Pointer.html")))
        check("the uninstaller is C:\\windows\\Scorvale.exe",
              lambda: same(os.path.join(self.set_dir, "Remove.exe"), s.c("windows/Scorvale.exe")))
        values = [
            ("DisplayName is Scorvale", "DisplayName", "Scorvale"),
            ("UninstallString names the uninstaller without arguments", "UninstallString", "C:\\windows\\Scorvale.exe"),
            ("QuietUninstallString runs it with /quiet", "QuietUninstallString", '"C:\\windows\\Scorvale.exe" /quiet'),
            ("DisplayIcon is the uninstaller's icon", "DisplayIcon", "C:\\windows\\Scorvale.exe,0"),
            (f"DisplayVersion is {self.version}", "DisplayVersion", self.version),
            ("Publisher is Scorvale", "Publisher", "Scorvale"),
            ("InstallLocation is C:\\TRELMO\\", "InstallLocation", "C:\\TRELMO\\"),
            ("URLInfoAbout is the web address", "URLInfoAbout", "https://www.scorvale.example/"),
        ]
        for what, name, value in values:
            check(what, lambda name=name, value=value: s.reg_value(key, name) == value)
        check("EstimatedSize is the installed files' size in KB",
              lambda: s.reg_number(key, "EstimatedSize") == self.installed_kb())
        check("NoModify is 1", lambda: s.reg_number(key, "NoModify") == 1)
        check("NoRepair is 1", lambda: s.reg_number(key, "NoRepair") == 1)
        for f in ("TRELMO.exe", "TRELMO.txt", "Pointer.html"):
            check(f"{f} is not read-only", lambda f=f: not read_only(s.c("TRELMO/" + f)))
        check("the uninstaller is not read-only", lambda: not read_only(s.c("windows/Scorvale.exe")))
        check("no new copies are left beside the installed files", s.no_staged_copies)
        check("the shortcut Scorvale.lnk is on the desktop", lambda: os.path.isfile(s.desktop_link()))
        check("the shortcut starts C:\\Trelmo\\Trelmo.exe", lambda: has_text(s.desktop_link(), "C:\\Trelmo\\Trelmo.exe"))
        check("no KillSU.bat is left", lambda: not os.path.exists(s.set_file("KillSU.bat")))
        check("no installer is left", lambda: not os.path.exists(s.set_file("Kestrup.exe")))

    def uninstall(self, cwd, *args):
        return self.s.start(self.s.c(cwd), "C:\\windows\\Scorvale.exe", *args)

    def uninstaller_gone(self, what="the uninstaller removes itself once it has ended"):
        self.check(what, lambda: wait_until(30, lambda: not os.path.exists(self.s.c("windows/Scorvale.exe"))))


def scenario_no(t, s, check):
    """The installer answered No: nothing changes."""
    t.put_set()
    s.run("cmd", "/c", "exit")  # Wine's own first-run files come before the snapshot
    before = s.snapshot()
    proc = t.start_installer()
    check("asks 'Installing Scorvale'; No ends it", lambda: s.answer("Installing Scorvale", "n"))
    check("the installer ends at once", lambda: s.finished_with(proc, 1))
    check("no uninstall entry", lambda: s.no_key(UNINSTALL_KEY))
    after = s.snapshot()
    if not check("the C: drive is unchanged, installation set included", before == after):
        for line in sorted(set(before) ^ set(after))[:20]:
            print(f"    {'-' if line in before else '+'} {line}")
    check("no shortcut", lambda: not os.path.exists(s.desktop_link()))


def scenario_missing(t, s, check):
    """A file missing from the set: nothing is put in place unless all of the set can be."""
    t.put_set()
    os.unlink(s.set_file("Pointer.html"))
    proc = t.start_installer()
    check("asks 'Installing Scorvale'", lambda: s.answer("Installing Scorvale", "y"))
    check("stops with 'Error!'", lambda: s.answer("Error!", "Return"))
    check("the installer ends with failure", lambda: s.finished_with(proc, 2))
    check("no program file was put in place", lambda: not os.path.exists(s.c("TRELMO/TRELMO.exe")))
    check("no new copies are left behind", s.no_staged_copies)
    check("nothing after the failing copy ran", lambda: s.no_key(UNINSTALL_KEY))
    check("the uninstaller was not put in place", lambda: not os.path.exists(s.c("windows/Scorvale.exe")))
    check("the installation set stays", lambda: os.path.isfile(s.set_file("Kestrup.exe")))


def scenario_install(t, s, check):
    """Install, install again, uninstall keeping and then deleting the league files."""
    manual = os.path.join(t.set_dir, "TRELMO.txt")
    t.put_set()
    t.install_yes()
    t.check_installed(manual)

    print("  -- second run")
    t.put_set()
    newer = t.newer_manual()
    with open(s.c("TRELMO/Pointer.html"), "wb") as f:
        f.write(b"changed by hand")
    if os.path.exists(s.desktop_link()):
        os.unlink(s.desktop_link())
    s.run("reg", "delete", UNINSTALL_KEY, "/v", "UninstallString", "/f")
    t.install_yes()
    t.check_installed(newer)

    print("  -- uninstall with the argument uninstall, keeping the league files")
    for name, text in (("GOLF.NAM", b"league\r\n"), ("Report.txt", b"report\r\n")):
        with open(s.c("TRELMO/" + name), "wb") as f:
            f.write(text)
    proc = t.uninstall("windows", "uninstall")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("asks separately about the league files; No keeps them", lambda: s.answer("Uninstalling Scorvale", "n"))
    check("says it is done", lambda: s.answer("Uninstalling Scorvale", "Return"))
    check("the uninstaller ends with success", lambda: s.finished_with(proc, 0))
    for f in ("TRELMO.exe", "TRELMO.txt", "Pointer.html"):
        check(f"{f} is removed", lambda f=f: not os.path.exists(s.c("TRELMO/" + f)))
    check("the league file stays", lambda: os.path.isfile(s.c("TRELMO/GOLF.NAM")))
    check("the report stays", lambda: os.path.isfile(s.c("TRELMO/Report.txt")))
    check("the shortcut is removed", lambda: not os.path.exists(s.desktop_link()))
    check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))
    t.uninstaller_gone()
    batch = s.c(f"users/{s.user_name}/AppData/Local/Temp/ScorvaleRemove.bat")
    check("its batch file removes itself", lambda: wait_until(30, lambda: not os.path.exists(batch)))

    print("  -- install again, uninstall without arguments, deleting the league files")
    t.put_set()
    t.install_yes()
    proc = t.uninstall("windows")
    check("answered No, it removes nothing", lambda: s.answer("Uninstalling Scorvale", "n"))
    check("the uninstaller ends", lambda: s.finished_with(proc, 1))
    t.check_installed(manual)
    # Started in C:\TRELMO\, as Trelmo starts it.
    proc = t.uninstall("TRELMO")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("asks separately about the league files; Yes deletes them", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("says it is done", lambda: s.answer("Uninstalling Scorvale", "Return"))
    check("the uninstaller ends with success", lambda: s.finished_with(proc, 0))
    check("C:\\TRELMO\\ is gone with the league files", lambda: not os.path.exists(s.c("TRELMO")))
    check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))
    check("the shortcut is removed", lambda: not os.path.exists(s.desktop_link()))
    t.uninstaller_gone()


def scenario_unicode(t, s, check):
    """Names beyond ASCII: letters that Wine's ANSI code page here (1252) does not hold,
    a set in C:\\Δset\\ and a desktop folder named "Desktop Ωmega"."""
    s.desktop_name = "Desktop Ωmega"
    os.makedirs(s.c(f"users/{s.user_name}/{s.desktop_name}"), exist_ok=True)
    for folders in ("User Shell Folders", "Shell Folders"):
        s.run("reg", "add", f"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\{folders}", "/v",
              "Desktop", "/t", "REG_SZ", "/d", f"C:\\users\\{s.user_name}\\{s.desktop_name}", "/f")
    s.set_name = "Δset"
    t.put_set()
    t.install_yes()
    t.check_installed(os.path.join(t.set_dir, "TRELMO.txt"))
    proc = t.uninstall("windows", "uninstall")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("says it is done", lambda: s.answer("Uninstalling Scorvale", "Return"))
    check("the uninstaller ends with success", lambda: s.finished_with(proc, 0))
    check("the shortcut is removed from that desktop", lambda: not os.path.exists(s.desktop_link()))
    check("C:\\TRELMO\\ is gone", lambda: not os.path.exists(s.c("TRELMO")))
    check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))


def scenario_readonly(t, s, check):
    """Read-only files copied from a CD: the set and the installation."""
    t.put_set()
    t.install_yes()
    print("  -- install over a read-only installation from a read-only set")
    t.put_set()
    newer = t.newer_manual()
    for f in ("C:\\TRELMO\\TRELMO.exe", "C:\\TRELMO\\TRELMO.txt", "C:\\TRELMO\\Pointer.html",
              "C:\\windows\\Scorvale.exe"):
        s.make_read_only(f)
    for f in ("Kestrup.exe", "TRELMO.exe", "TRELMO.txt", "Pointer.html", "Remove.exe"):
        s.make_read_only(f"C:\\setup\\{f}")
    check("the earlier installation is read-only", lambda: read_only(s.c("TRELMO/TRELMO.exe")))
    check("the set is read-only", lambda: read_only(s.set_file("Kestrup.exe")))
    t.install_yes()
    t.check_installed(newer)
    print("  -- uninstall a read-only installation")
    s.make_read_only("C:\\TRELMO\\TRELMO.exe")
    s.make_read_only("C:\\windows\\Scorvale.exe")
    proc = t.uninstall("windows", "uninstall")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("says it is done", lambda: s.answer("Uninstalling Scorvale", "Return"))
    check("the uninstaller ends with success", lambda: s.finished_with(proc, 0))
    check("C:\\TRELMO\\ is gone", lambda: not os.path.exists(s.c("TRELMO")))
    t.uninstaller_gone("the read-only uninstaller removes itself once it has ended")


def scenario_running(t, s, check, stand_in):
    """A running Scorvale: installing and uninstalling, quietly too."""
    holder = []

    def hold():
        """A program that keeps running as C:\\TRELMO\\TRELMO.exe."""
        if os.path.exists(s.c("release")):
            os.unlink(s.c("release"))
        shutil.copyfile(stand_in, s.c("TRELMO/TRELMO.exe"))
        holder[:] = [s.start(s.c("TRELMO"), "C:\\TRELMO\\TRELMO.exe", "C:\\release")]
        return wait_until(20, lambda: os.path.exists(s.c("release.running")))

    def release():
        open(s.c("release"), "w").close()
        return s.finished_with(holder[0], 0)

    def window_titled(title):
        return lambda: bool(windows_named(title))

    manual = os.path.join(t.set_dir, "TRELMO.txt")
    t.put_set()
    t.install_yes()
    check("Scorvale runs", hold)

    print("  -- install while it runs, then Cancel")
    t.put_set()
    newer = t.newer_manual()
    proc = t.start_installer()
    check("asks 'Installing Scorvale'; Yes goes on", lambda: s.answer("Installing Scorvale", "y"))
    check("asks to close Scorvale; Cancel ends it", lambda: s.answer("Installing Scorvale", "Escape"))
    check("the installer ends, having done nothing", lambda: s.finished_with(proc, 1))
    check("the manual was not replaced", lambda: same(manual, s.c("TRELMO/TRELMO.txt")))
    check("the running program stays", lambda: same(stand_in, s.c("TRELMO/TRELMO.exe")))
    check("no new copies are left behind", s.no_staged_copies)
    check("the installation set stays", lambda: os.path.isfile(s.set_file("Kestrup.exe")))

    print("  -- install while it runs, close it, then Retry")
    proc = t.start_installer()
    check("asks 'Installing Scorvale'; Yes goes on", lambda: s.answer("Installing Scorvale", "y"))
    check("asks to close Scorvale", lambda: wait_until(30, window_titled("Installing Scorvale")))
    check("Scorvale is closed", release)
    check("Retry goes on", lambda: s.answer("Installing Scorvale", "Return"))
    check("says 'Finished.'", lambda: s.answer(r"Finished\.", "Return"))
    check("the installer ends with success", lambda: s.finished_with(proc, 0))
    check("the batch file deletes the installer, then itself", lambda: wait_until(30, lambda: empty_dir(s.c("setup"))))
    t.check_installed(newer)

    print("  -- uninstall while it runs: it waits, then Cancel")
    check("Scorvale runs", hold)
    proc = t.uninstall("windows", "uninstall")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("shows that it waits for Scorvale to end",
          lambda: wait_until(10, window_titled("Uninstalling Scorvale - please wait")))
    check("then asks to close Scorvale; Cancel ends it", lambda: s.answer("Uninstalling Scorvale", "Escape"))
    check("the uninstaller ends, having removed nothing", lambda: s.finished_with(proc, 1))
    check("the program stays", lambda: os.path.isfile(s.c("TRELMO/TRELMO.exe")))
    check("the manual stays", lambda: os.path.isfile(s.c("TRELMO/TRELMO.txt")))
    check("the uninstall entry stays", lambda: s.reg_value(UNINSTALL_KEY, "DisplayName") == "Scorvale")
    check("the uninstaller stays", lambda: os.path.isfile(s.c("windows/Scorvale.exe")))
    check("the shortcut stays", lambda: os.path.isfile(s.desktop_link()))

    print("  -- uninstall while it runs: it ends during the wait")
    proc = t.uninstall("windows", "uninstall")
    check("asks before removing anything", lambda: s.answer("Uninstalling Scorvale", "y"))
    check("shows that it waits for Scorvale to end",
          lambda: wait_until(10, window_titled("Uninstalling Scorvale - please wait")))
    check("Scorvale ends", release)
    check("says it is done, asking nothing more", lambda: s.answer("Uninstalling Scorvale", "Return"))
    check("the uninstaller ends with success", lambda: s.finished_with(proc, 0))
    check("C:\\TRELMO\\ is gone", lambda: not os.path.exists(s.c("TRELMO")))
    check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))
    t.uninstaller_gone()

    print("  -- quiet uninstall, as Windows runs QuietUninstallString")
    t.put_set()
    t.install_yes()
    with open(s.c("TRELMO/GOLF.NAM"), "wb") as f:
        f.write(b"league\r\n")
    check("Scorvale runs", hold)
    quiet = s.run("C:\\windows\\Scorvale.exe", "/quiet", cwd=s.c("windows"))
    check("while Scorvale runs it removes nothing and ends with 3", quiet.returncode == 3)
    check("the uninstall entry stays", lambda: s.reg_value(UNINSTALL_KEY, "DisplayName") == "Scorvale")
    check("Scorvale is closed", release)
    quiet = s.run("C:\\windows\\Scorvale.exe", "/quiet", cwd=s.c("windows"))
    check("then it ends with success, asking nothing", quiet.returncode == 0)
    check("the program is removed", lambda: not os.path.exists(s.c("TRELMO/TRELMO.exe")))
    check("the league file stays", lambda: os.path.isfile(s.c("TRELMO/GOLF.NAM")))
    check("the uninstall entry is removed", lambda: s.no_key(UNINSTALL_KEY))
    check("the shortcut is removed", lambda: not os.path.exists(s.desktop_link()))
    t.uninstaller_gone()


SCENARIOS = {
    "no": scenario_no,
    "missing": scenario_missing,
    "install": scenario_install,
    "unicode": scenario_unicode,
    "readonly": scenario_readonly,
    "running": scenario_running,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True, help="the build's Wine state directory")
    parser.add_argument("--set", required=True, help="the installation set with a stand-in TRELMO.exe")
    parser.add_argument("--stand-in", required=True, help="running_stand_in.exe")
    parser.add_argument("--version", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    need_tools("Xvfb", "xdotool")
    check = Checks()
    started = time.monotonic()
    with Scenario(State(args.state), args.scenario, checks=check) as s:
        t = Installer(s, check, os.path.abspath(args.set), args.version)
        if args.scenario == "running":
            scenario_running(t, s, check, os.path.abspath(args.stand_in))
        else:
            SCENARIOS[args.scenario](t, s, check)
    print(f"({time.monotonic() - started:.0f} s)")
    return check.verdict()


if __name__ == "__main__":
    sys.exit(main())
