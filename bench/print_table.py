#!/usr/bin/env python3
"""Prints the benchmark figures as one table: each figure, what it is measured against, the ratio
and its target. Reads the JSON files that the benchmark programs write (--benchmark_out)."""
import json
import sys


# The prefix of the whole plot's per-module counters (whole_plot_bench.cpp).
SHARE = "perf_share:"

# What a module of the profiled plot is, by its file name.
ROLES = [
    (lambda m: m.endswith(".hdi"), "driver module"),
    (lambda m: m.startswith("[kernel"), "kernel"),
    (lambda m: m.startswith("libhrender"), "host renderer stand-in"),
    (lambda m: m.startswith("libplotcfg"), "plot-configuration stand-in"),
    (lambda m: m.startswith("libpm"), "property-model stand-in"),
    (lambda m: m.startswith("libHImaging"), "imaging stand-in"),
    (lambda m: m.startswith("libwin32"), "Windows stand-in"),
    (lambda m: m == "X_RBM7C4.DLL", "band renderer stand-in"),
    (lambda m: m.startswith("libdeflate"), "libdeflate (band CRC)"),
    (lambda m: m == "vorta_host", "harness"),
]


def module_role(module):
    for test, role in ROLES:
        if test(module):
            return role
    return module


def fmt(value, digits=2):
    if value >= 100:
        return f"{value:.0f}"
    return f"{value:.{digits}f}"


def row_of(bench):
    name = bench["run_name"] if "run_name" in bench else bench["name"]
    name = name.split("/iterations")[0].split("/manual_time")[0]
    if bench.get("error_occurred"):
        return [[name, "error: " + bench.get("error_message", "?"), "", "", "", ""]]
    kind = name.split("/")[0]
    case = "/".join(name.split("/")[1:])
    c = bench
    if kind == "BandLoop":
        met = c["ratio"] <= c["target"]
        return [
            [f"band loop {case}", f"driver {fmt(c['driver_ms'])} ms",
             f"memcpy {fmt(c['memcpy_ms'])} ms of {fmt(c['memcpy_mib'])} MiB", fmt(c["ratio"]),
             f"<= {fmt(c['target'], 0)}", "yes" if met else "NO"],
            [f"  checksum mode", f"renderer {fmt(c['checksum_ms'])} ms", "the same memcpy",
             fmt(c["checksum_ratio"]), "-", ""],
        ]
    if kind == "TriangleFill":
        met = c["ratio"] >= c["target"]
        return [[f"triangles {case}", f"device {fmt(c['device_mpx_s'])} Mpx/s",
                 f"pixman {fmt(c['pixman_mpx_s'])} Mpx/s", fmt(c["ratio"]),
                 f">= {fmt(c['target'], 0)}", "yes" if met else "NO"]]
    if kind == "Dot":
        # The figure against one plain store stays beside the floor's, without a target (a store
        # alone makes neither the call nor the cancel query that every dot must make).
        rows = [[f"dot {case}", f"{fmt(c['driver_ns'])} ns/dot",
                 f"plain store {fmt(c['store_ns'])} ns", fmt(c["ratio"]), "-", ""]]
        if "floor_ns" in c:
            target = c.get("floor_target")
            stores = int(c["floor_stores"])
            rows.append([f"  against the floor", "the same dots",
                         f"floor {fmt(c['floor_ns'])} ns (call, virtual query, "
                         f"{stores} store{'s' if stores > 1 else ''})",
                         fmt(c["floor_ratio"]), "-" if target is None else f"<= {fmt(target, 1)}",
                         "" if target is None else ("yes" if c["floor_ratio"] <= target else "NO")])
        return rows
    if kind == "WholePlotProfile":
        # No target: the replay is another program than the plot (it has come out longer than the
        # whole plot), and the profile is a share, not a speed.
        rows = [[f"whole plot {case}", f"harness {fmt(c['whole_s'], 1)} s, "
                 f"peak {fmt(c['whole_peak_mib'])} MiB", "-", "-", "-", ""],
                [f"  replay", f"{fmt(c['replay_s'], 1)} s",
                 f"{c['replayed_calls'] / 1e6:.1f} M recorded calls into the driver's actions and "
                 f"the picture's end (not the driver's share)", "-", "-", ""]]
        shares = sorted(((v, k[len(SHARE):]) for k, v in c.items() if k.startswith(SHARE)),
                        reverse=True)
        if shares:
            shown = [f"{module_role(m)} {v:.0f} %" for v, m in shares if v >= 1]
            rest = sum(v for v, m in shares if v < 1)
            if rest >= 0.5:
                shown.append(f"other {rest:.0f} %")
            rows.append([f"  profile by module", "perf, one plot", ", ".join(shown), "-", "-", ""])
        if c.get("label"):
            rows.append([f"  profile", c["label"], "", "", "-", ""])
        if "gs_s" in c:
            rows.append([f"  Ghostscript peer", f"harness {fmt(c['whole_s'], 1)} s, "
                         f"peak {fmt(c['whole_peak_mib'])} MiB",
                         f"gs {fmt(c['gs_s'], 1)} s, peak {fmt(c['gs_peak_mib'])} MiB",
                         fmt(c["gs_ratio"]), "-", ""])
        else:
            rows.append(["  Ghostscript peer", "not run (no /usr/bin/gs)", "", "", "-", ""])
        return rows
    if kind == "Memory":
        met = c["peak_mib"] < c["target_mib"]
        return [[f"memory {case} plot", f"peak {fmt(c['peak_mib'])} MiB",
                 f"program alone {fmt(c['device_only_mib'])} MiB; band image {fmt(c['image_mib'])} MiB",
                 "-", f"< {fmt(c['target_mib'], 0)} MiB", "yes" if met else "NO"]]
    if kind == "WholePlot":
        target = c.get("target")
        met = "" if target is None else ("yes" if c["ratio"] < target else "NO")
        return [[f"whole plot {case}", f"{fmt(c['seconds'], 1)} s, peak {fmt(c['peak_mib'])} MiB",
                 f"band image {fmt(c['image_mib'])} MiB", fmt(c["ratio"]),
                 "-" if target is None else f"< {fmt(target, 1)} x image", met]]
    return [[name, "", "", "", "", ""]]


def main(paths):
    header = ["figure", "measured", "against", "ratio", "target", "met"]
    rows = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for bench in data.get("benchmarks", []):
            rows.extend(row_of(bench))
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    line = "  ".join("-" * w for w in widths)
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    print(line)
    for r in rows:
        print("  ".join(str(v).ljust(w) for v, w in zip(r, widths)).rstrip())
    missed = sum(1 for r in rows if r[5] == "NO")
    print(line)
    print(f"{len([r for r in rows if r[5] in ('yes', 'NO')])} figures with a target, {missed} missed")


if __name__ == "__main__":
    main(sys.argv[1:])
