#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-2-Clause
"""Whole-process figures of d88cut beside cat, for docs/performance.md.

For the standard image, the benchmark's adversarial image and the crafted
chain: the wall time of d88cut as a ratio to cat's, paired run by run (the
two commands run in turn, and the median of the per-pair ratios is
reported, so that drift of the machine's speed cancels out), peak resident
memory and the number of system calls. Each run of d88cut starts in a fresh,
empty directory on tmpfs (/dev/shm when it exists), so that no truncation of
an earlier run's outputs is timed; the images are written to the ordinary
temporary directory.

    python3 bench/whole-process.py [BUILD_DIR] [--runs N] [--chain-mib M] [--tool D88CUT]

Needs the build's d88cut_make_image and
strace (Debian: strace) for the system calls.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def timed(argv, cwd, stdout):
    """Wall seconds of one run; its output is read through a pipe or thrown away."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    if stdout == subprocess.PIPE:
        process.stdout.read()
    status = process.wait()
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{argv[0]} failed: status {status}")
    return wall


def paired(tool, baseline, image, scratch, runs, baseline_to_null):
    """Medians of the per-pair ratio tool / baseline and of each one's time."""
    ratios, tool_walls, base_walls = [], [], []
    for run in range(runs + 3):  # the first three warm the caches and are dropped
        out = tempfile.mkdtemp(dir=scratch)
        wall = timed([tool, image], out, subprocess.PIPE)
        shutil.rmtree(out)
        if baseline_to_null:
            with open(os.devnull, "wb") as null:
                base = timed(baseline + [image], scratch, null)
        else:
            base = timed(baseline + [image], scratch, subprocess.PIPE)
        if run >= 3:
            ratios.append(wall / base)
            tool_walls.append(wall)
            base_walls.append(base)
    return statistics.median(ratios), statistics.median(tool_walls), statistics.median(base_walls)


def peak_kib(argv, scratch):
    """Median peak resident set of 21 runs, as GNU time measures it."""
    if not os.path.exists("/usr/bin/time"):
        return "n/a (no GNU time)"
    peaks = []
    for _ in range(21):
        out = tempfile.mkdtemp(dir=scratch)
        done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=out, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(done.stderr.split()[-1]))
        shutil.rmtree(out)
    return statistics.median(peaks)


def system_calls(argv, cwd):
    if shutil.which("strace") is None:
        return "n/a (no strace)"
    trace = os.path.join(cwd, "..", "strace.txt")
    subprocess.run(["strace", "-f", "-c", "-o", trace] + argv, cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(trace) as lines:
        for line in lines:
            words = line.split()
            if words and words[-1] == "total":
                return words[3]
    return "?"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=201)
    parser.add_argument("--chain-mib", type=int, default=64)
    parser.add_argument("--tool", help="another d88cut to time, such as an earlier build's")
    args = parser.parse_args()
    build = os.path.realpath(args.build)
    tool = os.path.realpath(args.tool) if args.tool else os.path.join(build, "d88cut")
    maker = os.path.join(build, "d88cut_make_image")
    scratch_root = "/dev/shm" if os.path.isdir("/dev/shm") else None

    with tempfile.TemporaryDirectory() as images, tempfile.TemporaryDirectory(dir=scratch_root) as scratch:
        paths = {}
        for kind, extra in (("standard", []), ("adversarial", []), ("chain", [str(args.chain_mib)])):
            paths[kind] = os.path.join(images, kind + ".d88")
            subprocess.run([maker, kind] + extra + [paths[kind]], check=True)
        print(f"outputs on {'tmpfs' if scratch_root else 'the temporary directory'}, "
              f"images in {images}; medians of {args.runs} paired runs")

        ratio, wall, base = paired(tool, ["cat"], paths["standard"], scratch, args.runs, False)
        calls_dir = tempfile.mkdtemp(dir=scratch)
        print(f"standard image ({os.path.getsize(paths['standard'])} bytes): d88cut / cat = {ratio:.3f} "
              f"({wall * 1e3:.2f} ms against {base * 1e3:.2f} ms)")
        print(f"  peak RSS {peak_kib([tool, paths['standard']], scratch)} KiB against "
              f"{peak_kib(['cat', paths['standard']], scratch)} KiB; system calls "
              f"{system_calls([tool, paths['standard']], calls_dir)} against "
              f"{system_calls(['cat', paths['standard']], calls_dir)}")

        runs = max(11, args.runs // 10)
        ratio, wall, base = paired(tool, ["cat"], paths["adversarial"], scratch, runs, True)
        print(f"adversarial image ({os.path.getsize(paths['adversarial'])} bytes): d88cut / (cat >/dev/null) = "
              f"{ratio:.2f} ({wall * 1e3:.1f} ms against {base * 1e3:.2f} ms)")

        walls = []
        for _ in range(5):
            out = tempfile.mkdtemp(dir=scratch)
            walls.append(timed([tool, paths["chain"]], out, subprocess.PIPE))
            shutil.rmtree(out)
        wall = statistics.median(walls)
        mib = os.path.getsize(paths["chain"]) / (1 << 20)
        print(f"crafted chain ({mib:.1f} MiB): {wall:.3f} s, {wall * 1e3 / mib:.1f} ms per MiB (median of 5)")


if __name__ == "__main__":
    main()
