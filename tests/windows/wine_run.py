#!/usr/bin/env python3
"""Runs a Windows program under Wine: the mingw build's CMAKE_CROSSCOMPILING_EMULATOR.

  wine_run.py --state DIR PROGRAM.exe [ARGS...]  run it in the prefix the tests share;
                                                 its exit code is this one's
  wine_run.py --state DIR --setup                a new template prefix for this ctest run
  wine_run.py --state DIR --cleanup              stop every wineserver and Xvfb of DIR

DIR (the build's wine/) holds every prefix of the build's tests; see winetest.py.
"""

import os
import sys

# No compiled copies of the helpers in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import winetest  # noqa: E402


def main(argv):
    if len(argv) < 3 or argv[0] != "--state":
        print(__doc__, file=sys.stderr)
        return 2
    state = winetest.State(argv[1])
    if argv[2] == "--setup":
        state.setup()
        return 0
    if argv[2] == "--cleanup":
        state.cleanup()
        return 0
    rc = winetest.run_program(state, argv[2:])
    return rc if rc >= 0 else 128 - rc


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
