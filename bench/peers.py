#!/usr/bin/env python3
"""In-process cost per call of tarvo against Firebird's bundled UDF modules, as a Markdown table.

    bench/peers.py [--build DIR] [--repetitions K] [--min-time S] [--call-us US] [--json FILE]

Runs build/bench/tarvo_bench on the BM_Peer/, BM_Solo/ and BM_Floor/ benchmarks (bench/peers_bench.cpp)
with --benchmark_format=json, K repetitions (default 3), and keeps the fastest wall-clock time of each.
Prints one row per piece of work: tarvo's time, the peer's time and module, tarvo / peer, tarvo's time
minus the floor (the result block's allocation and release alone), and that own work as a share of
the engine's fixed cost per legacy call (--call-us, microseconds; bench/sql/run.py measures it as the
per-row cost of the cheapest legacy call net of the plain scan).

--json FILE reads a saved benchmark run instead of running the program.
"""

import argparse
import json
import os
import subprocess
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def udf_dir():
    try:
        return subprocess.run(["fb_config", "--udfdir"], check=True, stdout=subprocess.PIPE,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def run_bench(build, repetitions, min_time):
    exe = os.path.join(build, "bench", "tarvo_bench")
    env = dict(os.environ)
    if udf_dir():
        env.setdefault("TARVO_UDF_DIR", udf_dir())
    out = subprocess.run([exe, "--benchmark_filter=^BM_(Peer|Solo|Floor)/", "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % repetitions, "--benchmark_min_time=%g" % min_time],
                         check=True, stdout=subprocess.PIPE, text=True, env=env).stdout
    return json.loads(out)


def fastest(report):
    """{name: fastest real time in ns} over the repetitions; skipped ones are absent."""
    best = {}
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        t = b["real_time"] * scale[b.get("time_unit", "ns")]
        best[name] = min(best.get(name, float("inf")), t)
    return best


def table(best, call_us):
    floor = best.get("BM_Floor/result_block")
    rows, order = {}, []
    for name in best:
        parts = name.split("/")
        if parts[0] not in ("BM_Peer", "BM_Solo"):
            continue
        work, side = "/".join(parts[1:-1]), parts[-1]
        if work not in rows:
            rows[work] = {}
            order.append(work)
        rows[work][side] = best[name]
    lines = ["| function | tarvo ns | peer | peer ns | tarvo / peer | tarvo − floor ns | own work / legacy call |",
             "|---|---:|---|---:|---:|---:|---:|"]
    for work in order:
        r = rows[work]
        ours = r.get("tarvo")
        if ours is None:
            continue
        peer = next((k for k in r if k != "tarvo"), None)
        theirs = r.get(peer) if peer else None
        own = ours - floor if floor is not None else None
        cells = [work.replace("/", " "), "%.1f" % ours, peer or "floor only",
                 "%.1f" % theirs if theirs else "–", "%.2f" % (ours / theirs) if theirs else "–",
                 "%.1f" % own if own is not None else "–",
                 "%.2f %%" % (max(own, 0) / (call_us * 1e3) * 100) if own is not None else "–"]
        lines.append("| " + " | ".join(cells) + " |")
    head = "floor (result block allocation and release): %s ns; legacy call fixed cost: %.2f us" % (
        "%.1f" % floor if floor is not None else "not measured", call_us)
    return head + "\n\n" + "\n".join(lines)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--repetitions", type=int, default=3)
    ap.add_argument("--min-time", type=float, default=0.2)
    ap.add_argument("--call-us", type=float, default=9.0)
    ap.add_argument("--json")
    opts = ap.parse_args(argv)
    if opts.json:
        with open(opts.json, encoding="utf-8") as f:
            report = json.load(f)
    else:
        report = run_bench(os.path.abspath(opts.build), opts.repetitions, opts.min_time)
    print(table(fastest(report), opts.call_us))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
