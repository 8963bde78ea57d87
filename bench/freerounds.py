#!/usr/bin/python3
"""The free read against the fixed read, and the automatic layout against
the fixed one, in one run: each round reads, one mpsbench process after
another on one processor,

  fixed    DIR/lp10m.mps            --format fixed  (the reference of the round)
  auto     DIR/lp10m.mps            --format auto
  compact  DIR/lp10m-compact.mps    --format free   (one blank between fields, no FREE)
  free     DIR/lp10m-free.mps       --format free   (the bench's copy: FREE on NAME)
  free20   DIR/lp10m-free20.mps     --format free   (every name 20 characters)

each with --runs N (the best of them is the round's time), the order rotated
from round to round; with --coin, CoinMpsIO's read of the compact and the
bench's copy once per round too. Prints every round's times and ratios to
that round's fixed read, then best and median of the ratios over the
rounds.

    bench/freerounds.py [--build DIR] [--data DIR] [--rounds R] [--runs N] [--cpu K] [--coin]
                        [--prefix lp10m]

bench/copies.sh BUILD DIR makes the files.
"""

import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

READS = [("fixed", "", "fixed"), ("auto", "", "auto"), ("compact", "-compact", "free"),
         ("free", "-free", "free"), ("free20", "-free20", "free")]
TARGETS = {"auto": "<= 1.02", "compact": "<= 1.1", "free": "<= 1.25", "free20": "<= 1.5",
           "coin-compact": ">= 9 x compact", "coin-free": ">= 10 x free"}


def bench(args, path, fmt, only, runs):
    cmd = [os.path.join(args.build, "bench", "mpsbench"), path, "--only", only, "--runs", str(runs),
           "--peer-runs", "1"]
    if fmt:
        cmd += ["--format", fmt]
    if args.cpu is not None:
        cmd += ["--cpu", str(args.cpu)]
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    for line in out.splitlines():
        w = line.split()
        # reader, median s, best s, ...
        if only == "mpsinp" and w[:1] == ["mpsinp"] and len(w) >= 3:
            return float(w[2])
        if only == "coin" and line.startswith("CoinMpsIO") and len(w) >= 3:
            return float(w[2])
    sys.exit("freerounds.py: no time from %s:\n%s" % (" ".join(cmd), out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--data", default="/tmp")
    ap.add_argument("--prefix", default="lp10m")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cpu", type=int)
    ap.add_argument("--coin", action="store_true")
    args = ap.parse_args()
    reads = [(name, os.path.join(args.data, args.prefix + suffix + ".mps"), fmt, "mpsinp")
             for name, suffix, fmt in READS]
    if args.coin:
        reads += [("coin-compact", os.path.join(args.data, args.prefix + "-compact.mps"), "", "coin"),
                  ("coin-free", os.path.join(args.data, args.prefix + "-free.mps"), "", "coin")]
    for _, path, _, _ in reads:
        if not os.path.exists(path):
            sys.exit("freerounds.py: %s missing (bench/copies.sh BUILD DIR makes it)" % path)
    names = [r[0] for r in reads]
    got = {n: [] for n in names}
    print("round " + " ".join("%9s" % n for n in names) + "   ratios to fixed: " +
          " ".join("%8s" % n for n in names[1:]))
    for r in range(args.rounds):
        order = [reads[(j + r) % len(reads)] for j in range(len(reads))]
        t = {}
        for name, path, fmt, only in order:
            t[name] = bench(args, path, fmt, only, args.runs if only == "mpsinp" else 1)
            got[name].append(t[name])
        ratio = []
        for n in names[1:]:
            base = t["compact"] if n == "coin-compact" else t["free"] if n == "coin-free" else t["fixed"]
            ratio.append(t[n] / base)
        print("%5d " % (r + 1) + " ".join("%9.4f" % t[n] for n in names) + "   " +
              " ".join("%8.3f" % x for x in ratio), flush=True)
    print()
    print("%-14s %9s %9s %11s %11s %13s %15s" % ("read", "best s", "median s", "best ratio", "median ratio",
                                                "ratio range", "target"))
    for n in names:
        xs = got[n]
        if n == "fixed":
            print("%-14s %9.4f %9.4f" % (n, min(xs), statistics.median(xs)))
            continue
        base = got["compact"] if n == "coin-compact" else got["free"] if n == "coin-free" else got["fixed"]
        rs = [a / b for a, b in zip(xs, base)]
        print("%-14s %9.4f %9.4f %11.3f %11.3f %6.3f-%-6.3f %15s" % (
            n, min(xs), statistics.median(xs), min(xs) / min(base), statistics.median(rs), min(rs), max(rs),
            TARGETS.get(n, "")))
    print("(ratios: each round's time over the same round's fixed read, or for CoinMpsIO over this "
          "reader's read of the same copy; best ratio = best time over best time)")


if __name__ == "__main__":
    main()
