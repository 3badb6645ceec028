#!/usr/bin/env python3
"""CPU time of the trelmo-cli rows of the speed table, two builds in turn.

    bench/in_turn.py RUNS EARLIER_CLI THIS_CLI SPEED_TABLE LEAGUE_DIR...

Each LEAGUE_DIR holds BENCH (made by `speed_table --generate DIR [four-tees]`).
Each command runs RUNS times per build, the builds taken in turn, each on its
own copy of the league; prints the median CPU time (user + system) and the
quartiles. The put-right row spoils the records (speed_table --spoil-records)
before every run, so that every run writes the scores file whole.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

ROWS = [
    ('handicaps', ['handicaps', '{league}']),
    ('games', ['games', '{league}']),
    ('report long', ['report', '{league}', '--form', 'long']),
    ('report short', ['report', '{league}', '--form', 'short']),
    ('recompute', ['recompute', '{league}']),
    ('recompute, put right', ['recompute', '{league}']),
]


def cpu(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    builds = {'earlier': sys.argv[2], 'this': sys.argv[3]}
    speed_table = sys.argv[4]
    work = tempfile.mkdtemp(prefix='scorvale-in-turn-')
    try:
        for source in sys.argv[5:]:
            for name, args in ROWS:
                times = {b: [] for b in builds}
                leagues = {}
                for b in builds:
                    copy = os.path.join(work, b)
                    shutil.rmtree(copy, ignore_errors=True)
                    shutil.copytree(source, copy)
                    leagues[b] = os.path.join(copy, 'BENCH')
                for _ in range(runs):
                    for b, cli in builds.items():
                        if name == 'recompute, put right':
                            subprocess.run([speed_table, '--spoil-records', leagues[b]], check=True)
                            os.sync()
                        command = [cli] + [a.format(league=leagues[b]) for a in args] + ['--today', '06-15-2026']
                        times[b].append(cpu(command))
                q = {b: statistics.quantiles(t, n=4) for b, t in times.items()}
                print('%-20s %-22s earlier %.3f s (%.3f-%.3f)  this %.3f s (%.3f-%.3f)  this/earlier %.2f' %
                      (os.path.basename(source.rstrip('/')), name, q['earlier'][1], q['earlier'][0], q['earlier'][2],
                       q['this'][1], q['this'][0], q['this'][2], q['this'][1] / q['earlier'][1]), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
