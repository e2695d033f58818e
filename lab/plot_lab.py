#!/usr/bin/python3
"""Draws bench-lab's JSON results as one PNG chart.

Left: the rate of A, norm2, scalar_kahan and B against the size of their
working set, with this machine's cache sizes marked and the ceiling of one
dependent addition per multiply-add. Right: each kernel at bench's size beside
the ceiling that binds it, its bit-identical schedule and its OpenBLAS
counterpart. Results that a busy machine disturbed are marked in red.

usage: plot_lab.py RESULTS.json CHART.png
"""
import json
import os
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Patch  # noqa: E402

GIBI = 1024.0**3
KERNELS = [("A", "A: dot"), ("B", "B: mat-vec"), ("C", "C: mat-mat"), ("D", "D: Horner"),
           ("5A", "5A: norm"), ("5B", "5B: Kahan")]
OPENBLAS = {"A": "openblas/ddot", "B": "openblas/dgemv", "C": "openblas/dgemm", "5A": "openblas/dnrm2"}
SCHEDULED = {"B": "schedule/B", "C": "schedule/C", "D": "schedule/D"}
DISTURBED_NOTE = "disturbed: most repetitions lost > 1% of their time"
SWEEPS = [("A", "A: dot product"), ("5A", "5A: norm"), ("5B", "5B: Kahan dot"), ("B", "B: matrix-vector")]


class ResultsError(Exception):
    pass


def base_name(run_name):
    """The benchmark's name without Google Benchmark's suffixes."""
    return run_name[: -len("/real_time")] if run_name.endswith("/real_time") else run_name


def representative_runs(benchmarks):
    """Per benchmark: its median over the repetitions, or its only run."""
    runs = {}
    for entry in benchmarks:
        if entry.get("error_occurred"):
            continue
        name = base_name(entry["run_name"])
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                runs[name] = entry
        elif runs.get(name, {}).get("run_type") != "aggregate":
            runs[name] = entry
    return runs


def cache_marks(context):
    marks = []
    for cache in context.get("caches", []):
        if cache.get("type") == "Instruction":
            continue
        name = "L%d%s" % (cache["level"], "d" if cache["level"] == 1 else "")
        marks.append((name, cache["size"]))
    return marks


def size_text(size):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if size >= scale:
            return "%g %s" % (size / scale, unit)
    return "%d B" % size


def fastest_step(benchmarks, name):
    """A probe's seconds per step in its fastest repetition, as bench-lab takes its ceilings."""
    steps = [entry["s_per_step"] for entry in benchmarks
             if base_name(entry["run_name"]) == name and entry.get("run_type") != "aggregate"
             and not entry.get("error_occurred")]
    return min(steps) if steps else None


def draw_sweep(axes, runs, benchmarks, context):
    for key, label in SWEEPS:
        points = sorted((run["working_set_bytes"], run["GFLOPS"], disturbed(run))
                        for name, run in runs.items() if name.startswith("sweep/%s/" % key))
        if points:
            axes.plot([p[0] for p in points], [p[1] for p in points], marker="o", label=label)
            marked = [p for p in points if p[2]]
            if marked:
                axes.plot([p[0] for p in marked], [p[1] for p in marked], linestyle="none", marker="x",
                          markersize=10, color="tab:red")
    if any(disturbed(run) for name, run in runs.items() if name.startswith("sweep/")):
        axes.plot([], [], linestyle="none", marker="x", color="tab:red", label=DISTURBED_NOTE)
    add_s = fastest_step(benchmarks, "ceiling/add_latency")
    if add_s:
        ceiling = 2.0 / add_s / GIBI
        axes.axhline(ceiling, color="black", linestyle="--", linewidth=1,
                     label="one dependent addition per multiply-add")
        axes.axhline(ceiling / 4, color="grey", linestyle=":", linewidth=1,
                     label="four per element (Kahan)")
    for name, size in cache_marks(context):
        axes.axvline(size, color="tab:red", alpha=0.4, linewidth=1)
        axes.annotate("%s %s" % (name, size_text(size)), (size, 1.0), xycoords=("data", "axes fraction"),
                      rotation=90, va="top", ha="right", fontsize=8, color="tab:red")
    axes.set_xscale("log", base=2)
    axes.set_xlabel("working set (bytes)")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("Rate against working-set size")
    axes.legend(fontsize=8, loc="lower left")


def draw_kernels(axes, runs):
    keys = [key for key, _ in KERNELS if "kernel/" + key in runs]
    if not keys:
        raise ResultsError("no kernel results (kernel/...) in the file")
    width = 0.16
    kernel = lambda key: runs["kernel/" + key]  # noqa: E731
    schedule = lambda key: runs.get(SCHEDULED.get(key))  # noqa: E731
    bars = (("bench's kernel", "tab:blue", lambda key: kernel(key)["GFLOPS"], kernel),
            ("its ceiling", "tab:gray", lambda key: ceiling_rate(kernel(key)), lambda key: None),
            ("bit-identical schedule", "tab:orange", lambda key: rate_of(runs, SCHEDULED.get(key)), schedule),
            ("the schedule's ceiling (vector)", "navajowhite",
             lambda key: ceiling_rate(schedule(key)) if schedule(key) else None, lambda key: None),
            ("OpenBLAS", "tab:green", lambda key: rate_of(runs, OPENBLAS.get(key)), lambda key: runs.get(OPENBLAS.get(key))))
    legend = []
    for offset, (label, color, rate, source) in enumerate(bars):
        xs, heights, hatches = [], [], []
        for index, key in enumerate(keys):
            value = rate(key)
            if value:
                xs.append(index + (offset - (len(bars) - 1) / 2) * width)
                heights.append(value)
                hatches.append("xx" if disturbed(source(key)) else "")
        for x, height, hatch in zip(xs, heights, hatches):
            axes.bar(x, height, width, color=color, hatch=hatch, edgecolor="tab:red" if hatch else color)
        legend.append(Patch(facecolor=color, label=label))
    if any(disturbed(source(key)) for key in keys for _, _, _, source in bars):
        legend.append(Patch(facecolor="white", hatch="xx", edgecolor="tab:red", label=DISTURBED_NOTE))
    names = dict(KERNELS)
    axes.set_xticks(range(len(keys)))
    axes.set_xticklabels(["%s\n%s" % (names[key], runs["kernel/" + key].get("label", "").replace("bound by ", ""))
                          for key in keys], fontsize=8)
    axes.set_yscale("log")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("At bench's sizes: kernel, ceiling, same-bits schedule, its ceiling, OpenBLAS")
    axes.legend(handles=legend, fontsize=8)


def disturbed(run):
    """Whether most repetitions of the run lost more than 1% of their time to other work."""
    return bool(run) and run.get("disturbed", 0) >= 0.5


def rate_of(runs, name):
    """The rate of the named benchmark, where it ran."""
    return runs[name]["GFLOPS"] if name in runs else None


def ceiling_rate(run):
    """The rate the kernel would reach at its binding ceiling."""
    fraction = run.get("ceiling_fraction")
    return run["GFLOPS"] / fraction if fraction else None


def draw(results, path):
    runs = representative_runs(results.get("benchmarks", []))
    figure, (left, right) = plt.subplots(1, 2, figsize=(15, 6))
    draw_sweep(left, runs, results.get("benchmarks", []), results.get("context", {}))
    draw_kernels(right, runs)
    figure.tight_layout()
    save_png(figure, path, dpi=100)


def save_png(figure, path, dpi):
    """Written beside the target, with the usual mode, and renamed into place: never half a file."""
    directory = os.path.dirname(os.path.abspath(path))
    handle, partial = tempfile.mkstemp(prefix=".plot-lab-", suffix=".png", dir=directory)
    try:
        with os.fdopen(handle, "wb") as out:
            figure.savefig(out, format="png", dpi=dpi)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(partial, 0o666 & ~umask)
        os.replace(partial, path)
    except BaseException:
        os.unlink(partial)
        raise


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: plot_lab.py RESULTS.json CHART.png\n")
        return 2
    results_path, chart_path = argv[1], argv[2]
    try:
        with open(results_path) as source:
            results = json.load(source)
        draw(results, chart_path)
    except (OSError, ValueError, KeyError, TypeError, ResultsError) as error:
        sys.stderr.write("plot_lab: the chart could not be drawn from %s into %s: %s\n"
                         % (results_path, chart_path, error))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
