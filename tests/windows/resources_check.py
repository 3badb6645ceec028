#!/usr/bin/env python3
"""The installer's and the uninstaller's manifests, version information, icon,
imports and stripping, read from the files themselves (no Wine needed).

  resources_check.py --set DIR --icon scorvale.ico --version V
"""

import argparse
import os
import re
import struct
import subprocess
import sys

# No compiled copies of the helpers in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winetest import Checks, need_tools  # noqa: E402

OBJDUMP = "x86_64-w64-mingw32-objdump"
NM = "x86_64-w64-mingw32-nm"
# Only the C run-time's own unnamed events and debug output may use ANSI texts.
ANSI_ALLOWED = {"CreateEventA", "CreateSemaphoreA", "OutputDebugStringA"}


def tool(*argv):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode(errors="replace")


def wide_strings(data):
    """The UTF-16 texts of at least four letters, as `strings -el` finds them."""
    return {m.group().decode("utf-16-le") for m in re.finditer(rb"(?:[\x20-\x7e\t]\x00){4,}", data)}


def carries_icon(ico, exe):
    count = struct.unpack_from("<HHH", ico)[2]
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        if ico[offset:offset + size] not in exe:
            return False
    return count > 0


def ansi_imports(imports):
    names = re.findall(r"^\s+[0-9a-f]+\s+[0-9]+\s+(\S+A)$", imports, re.M)
    return [n for n in names if n not in ANSI_ALLOWED]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--set", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    need_tools(OBJDUMP, NM)
    check = Checks()
    ico = open(args.icon, "rb").read()
    for exe in ("Kestrup", "Remove"):
        path = os.path.join(args.set, exe + ".exe")
        data = open(path, "rb").read()
        imports = tool(OBJDUMP, "-p", path)
        check(f"{exe}.exe asks for administrator rights", b'level="requireAdministrator"' in data)
        check(f"{exe}.exe names Windows 10 and 11 as supported", b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in data)
        check(f"{exe}.exe carries its version {args.version}", args.version in wide_strings(data))
        check(f"{exe}.exe carries its original name", f"{exe}.exe" in wide_strings(data))
        check(f"{exe}.exe needs no run-time library of its own",
              not re.search(r"DLL Name: (libstdc|libgcc|libwinpthread)", imports, re.I))
        check(f"{exe}.exe calls no ANSI (...A) function of its own", not ansi_imports(imports))
        check(f"{exe}.exe carries the Scorvale icon", carries_icon(ico, data))
        check(f"{exe}.exe is stripped",
              ".debug" not in tool(OBJDUMP, "-h", path) and "no symbols" in tool(NM, path))
    return check.verdict()


if __name__ == "__main__":
    sys.exit(main())
