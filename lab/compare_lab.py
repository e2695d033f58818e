#!/usr/bin/python3
"""Two bench-lab results files side by side: per benchmark present in both,
the best and the median time of its repetitions and their ratios (new over
base: below 1 is faster), the Mann-Whitney U test of Google Benchmark's own
compare.py where both have two or more repetitions, and the read probes'
bandwidth and the disturbance flag. Benchmarks present in only one file are
listed. Then, per block, both analyses side by side: each fraction of its
bound and each speedup.

    compare_lab.py BASE.json NEW.json [CHART.png]

The chart shows each common benchmark's median time in the new run over the
base's, beside the base at 1. Exit status: 0; 1 where a file is not a lab
results file or the chart cannot be drawn; 2 for a wrong call."""
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))  # beside it, also through a link
import lab_results  # noqa: E402

# Google Benchmark's tools, as Debian's libbenchmark-tools installs them.
GBENCH_TOOLS = "/usr/share/benchmark"

COUNTERS = [("GiByte/s", "GiB/s"), ("disturbed", "disturbed")]
# Per block, the figures of the analysis shown side by side.
ANALYSIS = [("kernel", "fraction", "kernel fraction"), ("schedule", "fraction", "schedule fraction"),
            ("schedule", "speedup", "schedule speedup"), ("openblas", "speedup", "OpenBLAS speedup")]


def summary(name, entries):
    seconds = [lab_results.seconds(entry) for entry in entries]
    counters = {}
    for key, _ in COUNTERS:
        if key == "GiByte/s" and not name.startswith("ceiling/read/"):
            continue  # a probe's bandwidth; a kernel's is its time again
        values = [entry[key] for entry in entries if isinstance(entry.get(key), (int, float))]
        if values:
            counters[key] = max(values) if key == "disturbed" else statistics.median(values)
    return {"best": min(seconds), "median": statistics.median(seconds), "counters": counters}


def u_test_p_values(base, new):
    """{benchmark name: the U test's p-value of the real times}, from compare.py's
    own report; empty where its tools or SciPy are not installed."""
    sys.path.insert(0, GBENCH_TOOLS)
    try:
        from gbench import report
    except ImportError:
        return None
    values = {}
    for row in report.get_difference_report(base, new, utest=True):
        if row.get("utest"):
            values[lab_results.benchmark_name(row["name"])] = row["utest"]["time_pvalue"]
    return values


def format_seconds(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return "%.4g %s" % (seconds / scale, unit)
    return "%.4g ns" % (seconds / 1e-9)


def side_by_side(base, new):
    """"base -> new", "-" for a side that has no value; empty where neither has one."""
    if base is None and new is None:
        return ""
    show = lambda value: "-" if value is None else "%.4g" % value  # noqa: E731
    return "%s -> %s" % (show(base), show(new))


def format_counter(base, new, key):
    return side_by_side(base.get(key), new.get(key))


def comparison(base, new):
    """The table's rows, the names only in one file, and the common summaries."""
    base_runs, new_runs = lab_results.repetitions(base), lab_results.repetitions(new)
    p_values = u_test_p_values(base, new)
    common = [name for name in base_runs if name in new_runs]
    rows, summaries = [], {}
    for name in common:
        old, now = summary(name, base_runs[name]), summary(name, new_runs[name])
        summaries[name] = (old, now)
        p = None if p_values is None else p_values.get(name)
        rows.append([name, format_seconds(old["best"]), format_seconds(now["best"]),
                     "%.3f" % (now["best"] / old["best"]), format_seconds(old["median"]),
                     format_seconds(now["median"]), "%.3f" % (now["median"] / old["median"]),
                     "" if p is None else "%.4f" % p]
                    + [format_counter(old["counters"], now["counters"], key) for key, _ in COUNTERS])
    only_base = [name for name in base_runs if name not in new_runs]
    only_new = [name for name in new_runs if name not in base_runs]
    return rows, only_base, only_new, summaries, p_values is not None


def print_table(rows, only_base, only_new, with_u_test, out):
    header = ["benchmark", "best base", "best new", "ratio", "median base", "median new", "ratio",
              "U test p"] + [title for _, title in COUNTERS]
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip(), file=out)
    print("ratio: new over base, below 1 is faster. U test p: Mann-Whitney, from Google Benchmark's compare.py,"
          " where both runs have 2 or more repetitions (9 or more for a reliable value)." if with_u_test else
          "ratio: new over base, below 1 is faster. No U test: install libbenchmark-tools and python3-scipy.",
          file=out)
    for label, names in (("only in base", only_base), ("only in new", only_new)):
        for name in names:
            print("%s: %s" % (label, name), file=out)


def block_rows(base, new):
    """Per block of either analysis, its figures base -> new; empty where a file has no analysis."""
    if "analysis" not in base or "analysis" not in new:
        return []
    base_blocks, new_blocks = base["analysis"].get("blocks", {}), new["analysis"].get("blocks", {})
    rows = []
    for name in list(base_blocks) + [name for name in new_blocks if name not in base_blocks]:
        row = [name]
        for kind, key, _ in ANALYSIS:
            figures = [blocks.get(name, {}).get(kind, {}).get(key) for blocks in (base_blocks, new_blocks)]
            row.append(side_by_side(*figures))
        rows.append(row)
    return rows


def print_blocks(rows, out):
    if not rows:
        print("per block: no analysis in one of the files (bench-lab --explain=FILE --json=OUT adds one)", file=out)
        return
    header = ["block"] + [title for _, _, title in ANALYSIS]
    widths = [max(len(row[i]) for row in [header] + rows) for i in range(len(header))]
    print("", file=out)
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip(), file=out)


def draw(summaries, base_label, new_label, path):
    from plot_lab import save_png  # the lab's chart script beside this one, which selects Agg first
    import matplotlib.pyplot as plt

    names = list(summaries)
    ratios = [now["median"] / old["median"] for old, now in summaries.values()]
    disturbed = [now["counters"].get("disturbed", 0) > 0 or old["counters"].get("disturbed", 0) > 0
                 for old, now in summaries.values()]
    figure, axes = plt.subplots(figsize=(10, 0.28 * len(names) + 1.5))
    positions = range(len(names))
    axes.barh([p + 0.2 for p in positions], [1.0] * len(names), height=0.4, color="tab:gray", label=base_label)
    bars = axes.barh([p - 0.2 for p in positions], ratios, height=0.4, color="tab:blue", label=new_label)
    for bar, marked in zip(bars, disturbed):
        if marked:
            bar.set_hatch("//")
            bar.set_edgecolor("tab:red")
    axes.set_yticks(list(positions))
    axes.set_yticklabels(names, fontsize=7)
    axes.invert_yaxis()
    axes.axvline(1.0, color="black", linewidth=0.8)
    axes.set_xlabel("median time over the base's (below 1: faster; red hatching: a run was disturbed)")
    axes.set_title("bench-lab: two runs side by side", loc="left")
    axes.legend(loc="lower right", bbox_to_anchor=(1.0, 1.0), ncol=2, fontsize=8, frameon=False)
    figure.tight_layout()
    save_png(figure, path, dpi=110)


def main(arguments):
    if len(arguments) not in (2, 3):
        print("usage: compare_lab.py BASE.json NEW.json [CHART.png]", file=sys.stderr)
        return 2
    try:
        base, new = lab_results.load(arguments[0]), lab_results.load(arguments[1])
    except lab_results.NotLabResults as error:
        print("compare_lab: %s" % error, file=sys.stderr)
        return 1
    rows, only_base, only_new, summaries, with_u_test = comparison(base, new)
    print("base: %s (%s)\nnew:  %s (%s)" % (arguments[0], lab_results.machine(base), arguments[1],
                                           lab_results.machine(new)))
    print_table(rows, only_base, only_new, with_u_test, sys.stdout)
    print_blocks(block_rows(base, new), sys.stdout)
    if len(arguments) == 3:
        try:
            draw(summaries, os.path.basename(arguments[0]), os.path.basename(arguments[1]), arguments[2])
        except (OSError, ValueError) as error:
            print("compare_lab: the chart could not be drawn: %s" % error, file=sys.stderr)
            return 1
        print("chart: %s" % arguments[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
