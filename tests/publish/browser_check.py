#!/usr/bin/env python3
"""The published pages as a browser shows them.

Publishes a league with trelmo-cli, checks every page with tidy (no errors
or warnings), loads the front page and a player page in headless Chromium,
reads back the rendered text (--dump-dom) and compares it with the figures
trelmo-cli gives, and takes screenshots at phone and desktop widths into
the output directory, to look at.

    browser_check.py TRELMO_CLI SAMPLES_DIR OUT_DIR
"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

TODAY = "06-15-2026"


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=120, **kw)


def chromium(*args):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        sys.exit("browser_check: chromium is not installed (scripts/setup installs it)")
    with tempfile.TemporaryDirectory() as profile:
        return run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--no-first-run", "--user-data-dir=" + profile, *args]).stdout


def shown_text(dom):
    """The text of a rendered page: tags dropped, references read, blanks folded."""
    dom = re.sub(r"<(script|style)\b.*?</\1>", " ", dom, flags=re.S)
    return " ".join(html.unescape(re.sub(r"<[^>]+>", " ", dom)).split())


def main():
    cli, samples, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name in os.listdir(samples):
            if name.startswith("GOLF."):
                shutil.copy(os.path.join(samples, name), work)
        league = os.path.join(work, "GOLF")
        # A name that must show as text, never as markup.
        hostile = '<script>alert(1)</script>"><img src=x onerror=alert(2)>'
        names = open(league + ".NAM", "rb").read()
        open(league + ".NAM", "wb").write(names.replace(b"Ann Baker\r\n", hostile.encode() + b"\r\n", 1))
        site = os.path.join(work, "site")
        run([cli, "publish", league, site, "--today", TODAY])
        handicaps = [line.split("\t") for line in run([cli, "handicaps", league, "--today", TODAY]).stdout.splitlines()[1:]]
        games = [line.split("\t") for line in
                 run([cli, "games", league, "--player", "1", "--today", TODAY]).stdout.splitlines()[1:]]

        for page in sorted(os.listdir(site)):
            if page.endswith(".html"):
                tidy = subprocess.run(["tidy", "-q", "-e", os.path.join(site, page)], capture_output=True, text=True)
                if tidy.returncode != 0 or tidy.stderr.strip():
                    failures.append("tidy on %s: %s" % (page, tidy.stderr.strip()))

        front = shown_text(chromium("--dump-dom", "file://" + site + "/index.html"))
        if hostile not in front:
            failures.append("the hostile name is not shown as text on the front page")
        for player, name, count, index, handicap in handicaps:
            if name == "":
                continue
            figures = ("%s No scores yet" % name) if count == "0" else ("%s %s %s" % (name, index, handicap))
            if figures not in front:
                failures.append("front page lacks %r" % figures)
        player = shown_text(chromium("--dump-dom", "file://" + site + "/player-1.html"))
        for _, slot, date, gross, rating, slope, index, handicap, net, counted, low, _adjusted in games:
            # The Long Form's row: rating and slope with one decimal, the marks beside gross and net.
            row = "%s %s%s %s %s%s %.1f %.1f" % (date, gross, "#" if counted == "1" else "", handicap, net,
                                                 "*" if low == "1" else "", float(rating), float(slope))
            if row not in player:
                failures.append("player page lacks the row %r" % row)
        if "Handicap index over the season" not in player:
            failures.append("player page lacks its chart")

        for width, name in ((360, "phone"), (1100, "desktop")):
            for page in ("index", "player-3"):
                shot = os.path.join(out, "%s-%s.png" % (page, name))
                chromium("--window-size=%d,1600" % width, "--screenshot=" + shot,
                         "file://" + site + "/" + page + ".html")
                if not os.path.exists(shot) or os.path.getsize(shot) < 1000:
                    failures.append("no screenshot %s" % shot)

    for f in failures:
        print("FAIL:", f)
    print("browser check: %d failure(s); screenshots in %s" % (len(failures), out))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
