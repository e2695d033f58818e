#!/usr/bin/python3
"""Draws bench-lab's results as one PNG chart, from the analysis in the file.

Left: the rate of the sweep's kernels against the size of their working set,
with this machine's cache sizes marked and the ceiling of one dependent
addition per multiply-add. Right: each of bench's blocks at bench's size
beside the bound that binds it, its bit-identical schedule and its bound, and
its OpenBLAS counterpart. Results that a busy machine disturbed are hatched
in red; a result above its bound is marked with "!".

usage: plot_lab.py RESULTS.json CHART.png
"""
import os
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Patch  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))  # beside it, also through a link
import lab_results  # noqa: E402

GIBI = lab_results.GIBI
DISTURBED_NOTE = "disturbed: its fastest repetition lost > 1% of its time"


def cache_marks(context):
    marks = []
    caches = context.get("caches", [])
    for cache in caches if isinstance(caches, list) else []:
        if not isinstance(cache, dict) or cache.get("type") == "Instruction" or "size" not in cache:
            continue
        level = cache.get("level", 0)
        marks.append(("L%d%s" % (level, "d" if level == 1 else ""), cache["size"]))
    return marks


def size_text(size):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if size >= scale:
            return "%g %s" % (size / scale, unit)
    return "%d B" % size


def rate(flops, seconds):
    """GFLOPS in bench's units, 2^30 per second."""
    return flops / seconds / GIBI if flops and seconds else None


def draw_sweep(axes, analysis, context):
    families = {}
    for point in analysis.get("sweep", {}).values():
        families.setdefault(point["family"], []).append(point)
    for family, points in families.items():
        points.sort(key=lambda point: point["working_set_bytes"])
        xs = [point["working_set_bytes"] for point in points]
        axes.plot(xs, [rate(point["flops"], point["best_s"]) for point in points], marker="o",
                  label=family.replace("sweep/", ""))
        marked = [point for point in points if point.get("disturbed")]
        if marked:
            axes.plot([point["working_set_bytes"] for point in marked],
                      [rate(point["flops"], point["best_s"]) for point in marked], linestyle="none", marker="x",
                      markersize=10, color="tab:red")
    if any(point.get("disturbed") for point in analysis.get("sweep", {}).values()):
        axes.plot([], [], linestyle="none", marker="x", color="tab:red", label=DISTURBED_NOTE)
    latency = analysis.get("ceilings", {}).get("ceiling/add_latency", {}).get("s_per_step")
    if latency:
        ceiling = 2.0 / latency / GIBI
        axes.axhline(ceiling, color="black", linestyle="--", linewidth=1,
                     label="one dependent addition per multiply-add")
        axes.axhline(ceiling / 4, color="grey", linestyle=":", linewidth=1, label="four per element (Kahan)")
    for name, size in cache_marks(context):
        axes.axvline(size, color="tab:red", alpha=0.4, linewidth=1)
        axes.annotate("%s %s" % (name, size_text(size)), (size, 1.0), xycoords=("data", "axes fraction"),
                      rotation=90, va="top", ha="right", fontsize=8, color="tab:red")
    axes.set_xscale("log", base=2)
    axes.set_xlabel("working set (bytes)")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("Rate against working-set size")
    if axes.get_legend_handles_labels()[0]:
        axes.legend(fontsize=8, loc="lower left")


def draw_blocks(axes, analysis):
    blocks = analysis.get("blocks", {})
    names = [name for name, row in blocks.items() if "kernel" in row]
    if not names:
        raise lab_results.NotLabResults("no kernel results (kernel/...) in its analysis")
    width = 0.16

    def figure(name, kind):
        return blocks[name].get(kind)

    def flops(name):
        return blocks[name]["facts"]["flops"]

    bars = (("bench's kernel", "tab:blue", "kernel", "best_s"),
            ("its bound", "tab:gray", "kernel", "bound_s"),
            ("bit-identical schedule", "tab:orange", "schedule", "best_s"),
            ("the schedule's bound", "navajowhite", "schedule", "bound_s"),
            ("OpenBLAS", "tab:green", "openblas", "best_s"))
    legend = []
    for offset, (label, color, kind, key) in enumerate(bars):
        for index, name in enumerate(names):
            shown = figure(name, kind)
            value = rate(flops(name), shown.get(key)) if shown else None
            if not value:
                continue
            x = index + (offset - (len(bars) - 1) / 2) * width
            measured = key == "best_s"
            hatch = "xx" if measured and shown.get("disturbed") else ""
            axes.bar(x, value, width, color=color, hatch=hatch, edgecolor="tab:red" if hatch else color)
            if measured and shown.get("above_ceiling"):
                axes.annotate("!", (x, value), ha="center", va="bottom", color="tab:red", fontweight="bold")
        legend.append(Patch(facecolor=color, label=label))
    if any((figure(name, kind) or {}).get("disturbed") for name in names for kind in ("kernel", "schedule", "openblas")):
        legend.append(Patch(facecolor="white", hatch="xx", edgecolor="tab:red", label=DISTURBED_NOTE))
    axes.set_xticks(range(len(names)))
    axes.set_xticklabels(["%s: %s\nbound by %s" % (name, blocks[name]["facts"]["kernel"],
                                                   figure(name, "kernel").get("binds", "?")) for name in names],
                         fontsize=8)
    axes.set_yscale("log")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("At bench's sizes: kernel, bound, same-bits schedule, its bound, OpenBLAS")
    axes.legend(handles=legend, fontsize=8)


def draw(results, analysis, path):
    figure, (left, right) = plt.subplots(1, 2, figsize=(15, 6))
    draw_sweep(left, analysis, results["context"])
    draw_blocks(right, analysis)
    figure.suptitle("bench-lab on %s" % lab_results.machine(results), fontsize=10)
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
        results = lab_results.load(results_path)
        draw(results, lab_results.analysis(results, results_path), chart_path)
    except (OSError, ValueError, KeyError, TypeError, lab_results.NotLabResults) as error:
        sys.stderr.write("plot_lab: the chart could not be drawn from %s into %s: %s\n"
                         % (results_path, chart_path, error))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
