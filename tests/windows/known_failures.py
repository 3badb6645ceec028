#!/usr/bin/env python3
"""Runs each engine test that tests/windows/engine_known_failures.txt lists on its
own under Wine and says whether it still fails; they are out of the verdict.

  known_failures.py --state DIR engine_tests.exe TEST...
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv):
    if len(argv) < 3 or argv[0] != "--state":
        print(__doc__, file=sys.stderr)
        return 2
    state, program, tests = argv[1], argv[2], argv[3:]
    print("known Windows failures of the engine tests (tests/windows/engine_known_failures.txt):")
    for test in tests:
        run = subprocess.run([sys.executable, os.path.join(HERE, "wine_run.py"), "--state", state, program,
                              f"--gtest_filter={test}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             timeout=120)
        if run.returncode == 0:
            print(f"  now passes, remove it from the list: {test}")
        else:
            print(f"  still fails: {test}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
