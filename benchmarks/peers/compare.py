#!/usr/bin/env python3
"""Run Zorvi's benchmarks and its peers' in one go and print the ratios (see README.md).

usage, from the project's root, after a release build:  benchmarks/peers/compare.py [WORKLOAD_REGEX]
Exits 1 when a workload is missing, does other work than its peers, or is slower than its target.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ZORVI = Path("build/release/benchmarks/zorvi_benchmarks")
PACKAGES = ("libosmesa6-dev libglu1-mesa-dev libcairo2-dev libagg-dev libpolyclipping-dev libgeos-dev "
            "libglm-dev libbenchmark-dev pkg-config").split()

# workload: (highest Zorvi time / fastest peer's time, how far the work done may differ)
TARGETS = {
    "project_points": (1.25, 1e-4),
    "triangulate_10k": (0.25, 1e-4),
    "triangulate_100k": (0.1, 1e-4),
    "intersect_10k": (1.0, 1e-4),
    "intersect_100k": (1.0, 1e-4),
    "triangles_small": (0.5, 0.05),
    "triangles_large": (1.0, 0.02),
    "lines_thin": (2.0, 0.05),
    "lines_wide": (1.0, 0.15),
    "mesh_gouraud": (0.5, 0.02),
    "mesh_textured": (1.0, 0.02),
    "mesh_phong": (1.5, 0.02),
}


def build_peers():
    program = Path(tempfile.gettempdir()) / f"zorvi-benchmark-peers-{os.getuid()}"
    sources = (HERE / "peers.cpp", HERE.parent / "scenes.h")
    newest_source = max(source.stat().st_mtime for source in sources)
    if program.exists() and program.stat().st_mtime > newest_source:
        return program
    if subprocess.run(["dpkg", "-s", *PACKAGES], capture_output=True).returncode:
        sys.exit("the peers need: apt-get install -y --no-install-recommends " + " ".join(PACKAGES))
    flags = subprocess.check_output("pkg-config --cflags --libs osmesa cairo libagg".split(), text=True).split()
    subprocess.run(["g++", "-std=c++20", "-O3", "-DNDEBUG", "-w", f"-I{HERE.parent}", HERE / "peers.cpp", "-o", program, *flags,
                    "-lGLU", "-lpolyclipping", "-lgeos_c", "-lbenchmark", "-lpthread"], check=True)
    return program


def measure(program, workload):
    """{benchmark name: (median milliseconds, work)} on one thread."""
    done = subprocess.run(
        [program, f"--benchmark_filter=^{workload}(/|$)", "--benchmark_format=json",
         "--benchmark_min_time=0.1", "--benchmark_repetitions=3"],
        env={**os.environ, "LP_NUM_THREADS": "0"}, capture_output=True, text=True)
    if done.returncode or '"benchmarks"' not in done.stdout:
        return {}
    milliseconds = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}
    runs = {}
    for run in json.loads(done.stdout)["benchmarks"]:
        if run["run_type"] == "iteration":
            runs.setdefault(run["name"], []).append((run["real_time"] * milliseconds[run["time_unit"]], run.get("work", 0)))
    return {name: (statistics.median(time for time, _ in rows), rows[-1][1]) for name, rows in runs.items()}


def main():
    chosen = [name for name in TARGETS if re.search(sys.argv[1] if sys.argv[1:] else "", name)]
    if not chosen:
        sys.exit("no such workload; there are: " + " ".join(TARGETS))
    peers, short = build_peers(), []
    print(f"{'workload':18}{'zorvi ms':>10}{'peer ms':>10}  {'peer':10}{'ratio':>6}{'target':>8}")
    for workload in chosen:
        target, tolerance = TARGETS[workload]
        peer, (peer_time, peer_work) = min(measure(peers, workload).items(), key=lambda item: item[1][0])
        peer_columns = f"{peer_time:10.2f}  {peer.split('/')[1]:10}"
        ours = measure(ZORVI, workload) if ZORVI.exists() else {}
        if not ours:
            print(f"{workload:18}{'-':>10}{peer_columns}")
            short.append(f"{workload} missing")
            continue
        time, work = next(iter(ours.values()))
        ratio = time / peer_time
        print(f"{workload:18}{time:10.2f}{peer_columns}{ratio:6.2f}{target:8.2f}")
        if abs(work - peer_work) > tolerance * peer_work:
            short.append(f"{workload} work {work:.7g}, peer's {peer_work:.7g}")
        elif ratio > target:
            short.append(f"{workload} {ratio:.2f} > {target}")
    print("short: " + "; ".join(short) if short else "every target met")
    return bool(short)


if __name__ == "__main__":
    sys.exit(main())
