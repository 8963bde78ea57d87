#!/usr/bin/python3
"""The ways into the reader against the bare call, and a compressed file
against gzip, each in one run with the readers alternating.

    bench/wrappers.py layers [FILE] [--rounds N] [--build DIR] [--python PY] [--cpu K]
    bench/wrappers.py gz [FILE] [--gz FILE.gz] [--rounds N] [--build DIR] [--cpu K]

layers (FILE defaults to /tmp/lp1m.mps): per round, each a process of its own,
  - the bare mpsinp call with capacities exact for the file, the caller's
    arrays touched before the clock starts (callbench --once exact);
  - the C++ layer: mpsio::read(FILE), the layer sizing the file itself
    (hppbench);
  - Python: mpsinp.read(FILE) (names, kinds and the rest of what the
    second reading routine gives) followed by to_scipy(), timed inside the
    interpreter after numpy and scipy.sparse are imported (this script's
    python-child mode, with MPSINP_LIBRARY=DIR/libmpsinp.so and
    PYTHONPATH=python); the first call of the process is the one that
    counts, and a second one in the same process, timed alike, gives the
    first call against a later one; and the same with read(FILE,
    names=False);
  - mpsread --json FILE > /dev/null, timed from start to exit (DIR/tools).
  Prints best and median of each and their ratios to the bare call.

gz (FILE defaults to /tmp/lp10m.mps, the compressed file to FILE.gz, made
with gzip -c when missing): per round,
  - mpsinp on FILE.gz with the exact capacities of FILE;
  - gzip -dc FILE.gz > /dev/null, timed from start to exit;
  - mpsinp on FILE itself, for the memory of the plain read.
  A call that ends with a non-zero status is reported with its message and
  given no ratio.

Peaks are the VmHWM of the process that read the file, as it reports it
itself (gzip's through GNU time's %M, when /usr/bin/time is there): the
maximum resident set that wait4 gives would count this interpreter's pages,
which a child carries over its exec.

The order of the readers is rotated from round to round. The tools come
from DIR/bench (default: build in the work tree); run the script with a
python3 that has NumPy and SciPy (Debian's /usr/bin/python3), or name one
with --python for the Python reader.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parse(line):
    """key=value pairs of a tool's result line; message= takes the rest."""
    out = {}
    head, sep, msg = line.partition(" message=")
    for item in head.split():
        k, _, v = item.partition("=")
        out[k] = v
    if sep:
        out["message"] = msg.strip()
    return out


def run(cmd, env=None, stdout=subprocess.PIPE):
    """Runs cmd; returns (its last result line parsed, wall seconds)."""
    t0 = time.perf_counter()
    p = subprocess.run(cmd, stdout=stdout, env=env)
    wall = time.perf_counter() - t0
    text = p.stdout.decode() if stdout == subprocess.PIPE else ""
    lines = [l for l in text.splitlines() if "secs=" in l]
    res = parse(lines[-1]) if lines else {}
    res["exit"] = p.returncode
    return res, wall


def peakof(res):
    return int(res["peak_kib"]) if "peak_kib" in res else 0


def spread(xs):
    return (min(xs), statistics.median(xs)) if xs else (None, None)


def tool(args, name):
    path = os.path.join(args.build, "bench", name)
    if not os.access(path, os.X_OK):
        sys.exit("wrappers.py: %s not found; build with -DMPSINP_BENCH=ON" % path)
    return path


def exactcaps(args, path):
    out = subprocess.run([tool(args, "callbench"), path, "--print-caps"], capture_output=True, text=True)
    for line in out.stdout.splitlines():
        if line.startswith("exact "):
            return ",".join(line.split()[1:])
    sys.exit("wrappers.py: no exact capacities for %s: %s" % (path, out.stderr.strip()))


def rounds(args, readers):
    """readers: list of (name, function returning (secs or None, result, peak KiB)).
    Returns name -> (times, last result, max peak KiB)."""
    got = {name: ([], {}, 0) for name, _ in readers}
    for r in range(args.rounds):
        for j in range(len(readers)):
            name, f = readers[(j + r) % len(readers)]
            secs, res, peak = f()
            times, _, top = got[name]
            if secs is not None:
                times.append(secs)
            got[name] = (times, res, max(top, peak))
    return got


def header(args, path):
    pinned = "; pinned to cpu %d" % args.cpu if args.cpu is not None else ""
    print("file %s: %.1f MB; %d rounds, the readers alternating (order rotated each round), "
          "each run a process of its own%s" % (path, os.path.getsize(path) / 1e6, args.rounds, pinned))


def table(rows, base):
    """rows: (label, times, peak KiB, target); ratios to the times of base."""
    bb, bm = spread(base)
    print("%-40s %9s %9s %11s %11s %8s %9s" % ("reader", "best s", "median s", "best/bare", "median/bare",
                                               "target", "peak MiB"))
    for label, times, peak, target in rows:
        b, m = spread(times)
        if b is None:
            print("%-40s %9s" % (label, "-"))
            continue
        print("%-40s %9.4f %9.4f %11.2f %11.2f %8s %9s" % (label, b, m, b / bb, m / bm, target,
                                                            "" if peak is None else "%.1f" % (peak / 1024.0)))


def layers(args):
    path = args.file or "/tmp/lp1m.mps"
    caps = exactcaps(args, path)
    env = dict(os.environ, MPSINP_LIBRARY=os.path.join(args.build, "libmpsinp.so"),
               PYTHONPATH=os.path.join(ROOT, "python"), PYTHONDONTWRITEBYTECODE="1")

    pyread = {"python": [], "nonames": []}  # read() alone, from the Python runs
    later = {"python": [], "nonames": []}  # read() of the second call in the same process

    def timed(name, cmd, e=None):
        def f():
            res, _ = run(cmd, e)
            ok = res.get("status") == "0"
            if not ok:
                print("  %s: exit %s, status %s: %s"
                      % (name, res["exit"], res.get("status"), res.get("message")))
            if ok and "read_secs" in res:
                pyread[name].append(float(res["read_secs"]))
                later[name].append(float(res["later_read_secs"]))
            return (float(res["secs"]) if ok else None), res, peakof(res)
        return f

    py = [args.python, os.path.abspath(__file__), "python-child", path]
    mpsread = os.path.join(args.build, "tools", "mpsread")
    if not os.access(mpsread, os.X_OK):
        sys.exit("wrappers.py: %s not found (cmake --build DIR --target mpsread)" % mpsread)

    def json():
        with open(os.devnull, "wb") as null:
            res, wall = run([mpsread, "--json", path], stdout=null)
        return (wall if res["exit"] == 0 else None), res, 0

    readers = [("bare", timed("bare", [tool(args, "callbench"), path, "--once", "exact", "--caps", caps])),
               ("hpp", timed("hpp", [tool(args, "hppbench"), path])),
               ("python", timed("python", py, env)),
               ("nonames", timed("nonames", py + ["--no-names"], env)),
               ("json", json)]
    header(args, path)
    print("exact capacities (maxrows,maxcols,maxnz): %s; python: %s" % (caps, args.python))
    got = rounds(args, readers)
    print()
    table([("bare mpsinp, exact capacities", got["bare"][0], got["bare"][2], ""),
           ("C++ mpsio::read", got["hpp"][0], got["hpp"][2], "<= 1.2"),
           ("Python read() + to_scipy()", got["python"][0], got["python"][2], "<= 1.8"),
           ("  of which read(), with names", pyread["python"], None, "<= 1.5"),
           ("  a later read() in that process", later["python"], None, ""),
           ("Python read(names=False) + to_scipy()", got["nonames"][0], got["nonames"][2], ""),
           ("  of which read(names=False)", pyread["nonames"], None, ""),
           ("mpsread --json > /dev/null", got["json"][0], None, "<= 2")],
          got["bare"][0])
    for name, label in (("python", "read()"), ("nonames", "read(names=False)")):
        first, second = pyread[name], later[name]
        if first and second:
            r = [a / b for a, b in zip(first, second)]
            print("Python %s, first call / a later one in the same process: best %.2f, median %.2f, "
                  "worst %.2f (target <= 1.1)" % (label, min(r), statistics.median(r), max(r)))


def gz(args):
    path = args.file or "/tmp/lp10m.mps"
    gzpath = args.gz or path + ".gz"
    if not os.path.exists(gzpath):
        t0 = time.perf_counter()
        with open(gzpath, "wb") as out:
            subprocess.run(["gzip", "-c", path], stdout=out, check=True)
        print("wrote %s with gzip -c (%.1f MB, %.1f s)" % (gzpath, os.path.getsize(gzpath) / 1e6,
                                                           time.perf_counter() - t0))
    caps = exactcaps(args, path)
    with open(gzpath, "rb") as f:  # untimed: into the page cache
        while f.read(1 << 20):
            pass
    cb = tool(args, "callbench")

    def mpsinp_on(p):
        def f():
            res, _ = run([cb, p, "--once", "exact", "--caps", caps])
            return (float(res["secs"]) if res.get("status") == "0" else None), res, peakof(res)
        return f

    gnutime = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
    hwm = "/tmp/wrappers-gzip-%d.peak" % os.getpid()

    def gunzip():
        cmd = ["gzip", "-dc", gzpath]
        if gnutime:  # GNU time forks gzip from its own small process
            cmd = [gnutime, "-o", hwm, "-f", "%M"] + cmd
        with open(os.devnull, "wb") as null:
            res, wall = run(cmd, stdout=null)
        kib = 0
        if gnutime:
            with open(hwm) as f:
                kib = int(f.read().split()[-1])
            os.unlink(hwm)
        return (wall if res["exit"] == 0 else None), res, kib

    readers = [("gz", mpsinp_on(gzpath)), ("gzip", gunzip), ("plain", mpsinp_on(path))]
    header(args, gzpath)
    print("capacities of %s (maxrows,maxcols,maxnz): %s" % (path, caps))
    got = rounds(args, readers)
    print()
    print("%-36s %9s %9s %9s" % ("reader", "best s", "median s", "peak MiB"))
    for name, label in (("gz", "mpsinp on the .gz"), ("gzip", "gzip -dc > /dev/null"),
                        ("plain", "mpsinp on the plain file")):
        times, res, peak = got[name]
        b, m = spread(times)
        if b is None:
            print("%-36s %9s %9s %9.1f   status %s: %s" % (label, "-", "-", peak / 1024.0, res.get("status"),
                                                            res.get("message", "")))
        else:
            print("%-36s %9.4f %9.4f %9.1f" % (label, b, m, peak / 1024.0))
    if not gnutime:
        print("(gzip's peak not measured: /usr/bin/time missing, apt-get install time)")
    gzt, gzr, gzpeak = got["gz"]
    if gzt and got["gzip"][0]:
        b, m = spread(gzt)
        gb, gm = spread(got["gzip"][0])
        print("\nmpsinp .gz / gzip -dc: best %.2f, median %.2f (target <= 1.3)" % (b / gb, m / gm))
        print("peak of the .gz read minus that of the plain read: %+.1f MiB (target: the same)"
              % ((gzpeak - got["plain"][2]) / 1024.0))
    else:
        print("\nmpsinp on the .gz ended with status %s (%s): no ratio" % (gzr.get("status"),
                                                                        gzr.get("message", "")))


def python_child(path, names=True):
    # A timed read() + to_scipy(), the process's first, then a second one
    # timed alike; the imports come before the clock.
    import numpy  # noqa: F401
    import scipy.sparse  # noqa: F401
    import mpsinp
    t0 = time.perf_counter()
    p = mpsinp.read(path, check=False, names=names)
    t1 = time.perf_counter()
    if p.status == 0:
        p.to_scipy()
    t2 = time.perf_counter()
    first = (p.status, p.nrows, p.ncols, p.nnz, p.message)
    del p
    t3 = time.perf_counter()
    q = mpsinp.read(path, check=False, names=names)
    t4 = time.perf_counter()
    if q.status == 0:
        q.to_scipy()
    del q
    hwm = 0
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                hwm = int(line.split()[1])
    print("layer=python secs=%.6f read_secs=%.6f later_read_secs=%.6f status=%d nrows=%d ncols=%d nnz=%d "
          "peak_kib=%d message=%s" % (t2 - t0, t1 - t0, t4 - t3, first[0], first[1], first[2], first[3], hwm,
                                      first[4]))


def main():
    if len(sys.argv) in (3, 4) and sys.argv[1] == "python-child":
        python_child(sys.argv[2], names=sys.argv[3:] != ["--no-names"])
        return
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("mode", choices=["layers", "gz"])
    ap.add_argument("file", nargs="?")
    ap.add_argument("--gz", help="the compressed file (default FILE.gz)")
    ap.add_argument("--rounds", type=int, default=9)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--python", default="/usr/bin/python3" if os.path.exists("/usr/bin/python3")
                    else sys.executable, help="python3 with NumPy and SciPy for the Python reader")
    ap.add_argument("--cpu", type=int, help="pin this script and every reader to processor K")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})
    layers(args) if args.mode == "layers" else gz(args)


if __name__ == "__main__":
    main()
