#!/usr/bin/env python3
"""The real TRELMO.exe under Wine and openbox, kept in a folder whose name has
letters beyond any ANSI code page, so that folder is its data directory: its
first start there writes TRELM.INI and league files byte for byte as in
C:\\TRELMO\\; a second start prints a report with no printer installed (the
program saves Report.pdf in the folder and says so), saves a handicap chart as
PNG there and exports the league to CSV there twice.

  folders_scenario.py --state DIR --trelmo TRELMO.exe [--keep]

--keep keeps a screenshot of each step, the "Printing" message among them.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

# No compiled copies of the helpers in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_scenario import Keys, ended  # noqa: E402
from winetest import Checks, Scenario, State, need_tools, same, wait_until, windows_named, xdotool  # noqa: E402

# Polish, Japanese and a blank: no one code page holds them all.
FOLDER_PARTS = ("users", "Łukasz", "Liga 東京")
FOLDER = "C:\\" + "\\".join(FOLDER_PARTS) + "\\"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHART_SIZE = (1000, 600)


def visible_windows(title):
    return xdotool("search", "--onlyvisible", "--name", title).split()


def league_files(folder):
    return sorted(n for n in os.listdir(folder) if n.upper().startswith("GOLF."))


def png_size(path):
    """The width and height of a PNG whose chunks and image data are whole and
    sound (every chunk's CRC, the inflated data's length); None otherwise."""
    data = open(path, "rb").read()
    if not data.startswith(PNG_SIGNATURE):
        return None
    pos, size, kind, idat = len(PNG_SIGNATURE), None, b"", b""
    while kind != b"IEND":
        if pos + 12 > len(data):
            return None
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0] != zlib.crc32(
                kind + body):
            return None
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            size = (width, height)
            channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if size is None or channels is None or depth != 8 or pos != len(data):
        return None
    # Each row: its filter byte, then its pixels.
    if len(zlib.decompress(idat)) != size[1] * (1 + size[0] * channels):
        return None
    return size


def is_pdf(path):
    data = open(path, "rb").read()
    return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")


class FolderKeys(Keys):
    """The second start's keys: from the league choice to the player's menu and on."""

    def __init__(self, shots_dir):
        super().__init__(shots_dir)
        self.lost = False

    def wait_for(self, pattern, not_window=None, tries=600):
        # Once a window has not come, every later wait of the same run would be in
        # vain: they fail at once, so the test ends with its verdict, not its timeout.
        if self.lost:
            return False
        found = super().wait_for(pattern, not_window, tries)
        self.lost = not found and tries != 100
        return found

    def back_to(self, pattern, dialog):
        """Waits for Wine's file dialog to close and gives the focus back to the window
        titled pattern: under openbox the focus is left on no window at all."""
        if not wait_until(15, lambda: dialog not in visible_windows(".")):
            print("    the file dialog stays open")
            return False
        for _ in range(3):
            if self.wait_for(pattern, dialog, 100):  # a quiet wait
                return True
            for window in windows_named(pattern):
                xdotool("windowactivate", window)
        return self.wait_for(pattern, dialog)

    def box_shot(self, title, name):
        """Waits for a box titled title and keeps a screenshot of it once it is drawn."""
        if not wait_until(30, lambda: windows_named(title)):
            return False
        time.sleep(1)
        return self.shot(name)

    def to_player_menu(self):
        w, k = self.wait_for, self.keys
        return (w(r"Scorvale file to load\?") and self.advance("Return", "Scorvale .* Main Menu") and k("alt+p")
                and w("Player's Menu"))

    def print_report(self, s):
        """See Scores, Ann, handicaps only on paper and to the file: the "ATTENTION"
        box first; the "Printing" box is left open for the caller."""
        w, k = self.wait_for, self.keys
        return (k("alt+s") and w("Scorvale") and k("Return")
                and w("Player Score Display Options") and k("alt+h", "alt+p", "alt+f") and self.shot("print-options")
                and k("alt+o") and s.answer("ATTENTION", "Return"))

    def save_chart(self):
        """Handicap chart for Ann, saved under the name the dialog offers."""
        w, k = self.wait_for, self.keys
        return (k("alt+h") and w("Scorvale") and k("Return") and w("Handicap Chart") and self.shot("chart")
                and k("alt+s") and w("Save chart as PNG") and self.shot("chart-save-dialog") and k("Return")
                and self.back_to("Handicap Chart", self.active) and k("alt+c") and w("Player's Menu"))

    def export_csv(self, replacing):
        """Files, Export, the name the dialog offers; a file already there is replaced."""
        w, k = self.wait_for, self.keys
        if not (k("alt+f", "e") and w("Export to a CSV file")):
            return False
        self.shot("export-dialog-replacing" if replacing else "export-dialog")
        dialog = self.active
        k("Return")
        if replacing:
            # The dialog asks under its own title before it replaces a file.
            if not wait_until(15, lambda: [x for x in windows_named("Export to a CSV file") if x != dialog]):
                print("    no question before replacing")
                return False
            self.box_shot("Export to a CSV file", "export-replace-question")
            k("alt+y")
        return self.back_to("Scorvale .* Main Menu", dialog)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--trelmo", required=True, help="the desktop program TRELMO.exe")
    parser.add_argument("--keep", action="store_true", help="keep a screenshot of each step")
    args = parser.parse_args()
    need_tools("Xvfb", "xdotool", "openbox")
    if args.keep:
        need_tools("import")
    state = State(args.state)
    check = Checks()
    with Scenario(state, "folders", checks=check) as s:
        s.start_wm()
        keys = FolderKeys(s.prefix + "-shots" if args.keep else None)
        if keys.shots_dir:
            shutil.rmtree(keys.shots_dir, ignore_errors=True)
            os.makedirs(keys.shots_dir)
        plain = s.c("TRELMO")
        folder = s.c(os.path.join(*FOLDER_PARTS))

        print("  -- the same first start in C:\\TRELMO\\, for the bytes of the league files")
        os.makedirs(plain)
        shutil.copy2(args.trelmo, plain)
        keys.shot_prefix = "plain-"
        app = s.start(plain, "C:\\TRELMO\\TRELMO.exe")
        keys.lost = False
        check("C:\\TRELMO\\TRELMO.exe plays the first start by keys", keys.play_first_start)
        check("it ends", lambda: ended(app))

        print(f"  -- the first start in {FOLDER}")
        os.makedirs(folder)
        shutil.copy2(args.trelmo, folder)
        keys.shot_prefix = "folder-"
        app = s.start(folder, FOLDER + "TRELMO.exe")
        keys.lost = False
        check(f"{FOLDER}TRELMO.exe plays the first start by keys", keys.play_first_start)
        check("it ends", lambda: ended(app))
        check(f"TRELM.INI names {FOLDER} in UTF-8",
              lambda: open(os.path.join(folder, "TRELM.INI"), "rb").read() == (FOLDER + "\r\n").encode())
        check("the same league files as in C:\\TRELMO\\", lambda: league_files(folder) == league_files(plain))
        for f in league_files(plain):
            check(f"{f} is byte for byte as in C:\\TRELMO\\",
                  lambda f=f: same(os.path.join(plain, f), os.path.join(folder, f)))

        print("  -- a second start: a printed report without a printer, a chart, CSV twice")
        app = s.start(folder, FOLDER + "TRELMO.exe")
        keys.lost = False
        check("the second start opens GOLF at the player's menu", keys.to_player_menu)
        check("a handicaps-only report on paper and to file asks to prepare the printer", lambda: keys.print_report(s))
        pdf = os.path.join(folder, "Report.pdf")
        check("with no printer the report is saved and the \"Printing\" box says so",
              lambda: keys.box_shot("Printing", "printing-message") and s.answer("Printing", "Return"))
        check(f"{FOLDER}Report.pdf is a PDF", lambda: is_pdf(pdf))
        if shutil.which("pdftotext"):
            check("it holds Ann's report", lambda: "Player # 1: Ann" in subprocess.run(
                ["pdftotext", pdf, "-"], stdout=subprocess.PIPE).stdout.decode(errors="replace"))
        check(f"{FOLDER}Report.txt holds it too",
              lambda: b"Player # 1: Ann" in open(os.path.join(folder, "Report.txt"), "rb").read())
        check("no Report.pdf elsewhere", lambda: not os.path.exists(os.path.join(plain, "Report.pdf")))
        check("back at the player's menu", lambda: keys.wait_for("Player's Menu"))

        check("the handicap chart is saved where the dialog offers", keys.save_chart)
        chart = os.path.join(folder, "Ann handicap.png")
        check(f"{FOLDER}Ann handicap.png is a whole {CHART_SIZE[0]}x{CHART_SIZE[1]} PNG",
              lambda: png_size(chart) == CHART_SIZE)

        check("back at the main menu", lambda: keys.keys("Escape") and keys.wait_for("Scorvale .* Main Menu"))
        csv = os.path.join(folder, "GOLF.csv")
        check("the league is exported to CSV", lambda: keys.export_csv(False))
        check(f"{FOLDER}GOLF.csv holds Ann's game", lambda: b"Ann" in open(csv, "rb").read())
        first = open(csv, "rb").read() if os.path.isfile(csv) else b""
        # Other bytes in its place, so the second export shows it replaced them.
        with open(csv, "wb") as f:
            f.write(b"an earlier export\r\n")
        check("a second export asks and replaces the file", lambda: keys.export_csv(True))
        check("GOLF.csv holds the export again", lambda: open(csv, "rb").read() == first)

        keys.keys("alt+x")
        check("it ends on E&xit program", lambda: ended(app))
        for f in league_files(plain):
            check(f"{f} is still in the folder", lambda f=f: os.path.isfile(os.path.join(folder, f)))
        check("no file is left half written",
              lambda: not [n for n in os.listdir(folder) if n.endswith((".tmp", ".new"))])
        if keys.shots_dir:
            print(f"screenshots in {keys.shots_dir}")
    return check.verdict()


if __name__ == "__main__":
    sys.exit(main())
