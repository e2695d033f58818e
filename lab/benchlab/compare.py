"""Two bench-lab results files side by side: per benchmark present in both,
in the lab's order, the median time of its repetitions and their ratio (new
over base: below 1 is faster), the ratio of the best, the Mann-Whitney U test
of Google Benchmark's own compare.py where both have two or more repetitions,
and which side's best was disturbed, within 100 columns; --wide gives both
times of both and the read probes' bandwidth too. Benchmarks present in only
one file are listed. Then, per block, both analyses side by side: each fraction of its
bound and each speedup.

    bench-lab-compare [--sweeps] [--wide] BASE.json NEW.json [CHART.png]

(compare_lab.py in the source tree).

The chart: a row per benchmark, the new run's time over the base's median
on a log axis centred on 1: the marker at the new median, a line over the
new repetitions' range, a grey band over the base's own; filled where the U
test finds a difference (p < 0.05), green faster, red slower. It shows the
kernels, schedules, OpenBLAS and ceilings, the sweeps too with --sweeps, at
most ROWS_PER_PAGE rows a page: further pages are CHART-2.png, CHART-3.png
and so on. Its exit statuses are those of exit_statuses.json."""
import importlib
import importlib.util
import io
import math
import os
import stat
import statistics
import sys
import textwrap

from . import blas_threads, command_line, exit_status, marks, output_file, reader, schema

# Google Benchmark's tools, as Debian's libbenchmark-tools installs them.
GBENCH_TOOLS = "/usr/share/benchmark"


def gbench_report():
    """The gbench package's report module, loaded from GBENCH_TOOLS, which is
    on no path of Python's."""
    folder = os.path.join(GBENCH_TOOLS, "gbench")
    spec = importlib.util.spec_from_file_location("gbench", os.path.join(folder, "__init__.py"),
                                                  submodule_search_locations=[folder])
    package = importlib.util.module_from_spec(spec)
    sys.modules["gbench"] = package
    try:
        with blas_threads.one_thread():  # the report loads numpy and SciPy
            spec.loader.exec_module(package)
            return importlib.import_module("gbench.report")
    except BaseException:
        del sys.modules["gbench"]
        raise

# The chart's rows: these groups by default, the sweep's points on request.
CHART_GROUPS = (schema.PREFIX_KERNEL, schema.PREFIX_SCHEDULE, schema.PREFIX_OPENBLAS, schema.PREFIX_CEILING)
SWEEP_GROUP = schema.PREFIX_SWEEP
ROWS_PER_PAGE = 50
SIGNIFICANT = 0.05

COUNTERS = [(schema.GIBYTE_PER_S, "GiB/s"), (schema.DISTURBED, "disturbed")]
# Per block, the figures of the analysis shown side by side.
ANALYSIS = [(schema.KERNEL, schema.FRACTION, "kernel fraction"),
            (schema.SCHEDULE, schema.FRACTION, "schedule fraction"),
            (schema.SCHEDULE, schema.SPEEDUP, "schedule speedup"),
            (schema.OPENBLAS, schema.SPEEDUP, "OpenBLAS speedup"),
            (schema.OPENBLAS, schema.FRACTION, "OpenBLAS fraction")]


def summary(name, entries):
    seconds = [reader.seconds(entry) for entry in entries]
    counters = {}
    for key, _ in COUNTERS:
        if key == schema.GIBYTE_PER_S and not name.startswith(schema.PREFIX_READ):
            continue  # a probe's bandwidth; a kernel's is its time again
        values = [entry[key] for entry in entries if isinstance(entry.get(key), (int, float))]
        if values:
            counters[key] = max(values) if key == schema.DISTURBED else statistics.median(values)
    return {"best": min(seconds), "worst": max(seconds), "median": statistics.median(seconds), "counters": counters}


def u_test_p_values(base, new):
    """{benchmark name: the U test's p-value of the real times}, from compare.py's
    own report; empty where its tools or SciPy are not installed."""
    try:
        report = gbench_report()
    except (ImportError, OSError):
        return None
    values = {}
    for row in report.get_difference_report(base, new, utest=True):
        if row.get("utest"):
            values[reader.benchmark_name(row[schema.NAME])] = row["utest"]["time_pvalue"]
    return values


# The table's lines, as bench-lab's summary: at most this wide (but for --wide).
COLUMNS = 100


def wrapped(text):
    return "\n".join(textwrap.wrap(text, COLUMNS, subsequent_indent="  ", break_on_hyphens=False,
                                   break_long_words=False))  # a path stays whole


def format_seconds(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return "%.4g %s" % (seconds / scale, unit)
    return "%.4g ns" % (seconds / 1e-9)


def side_by_side(base, new, shown="%.4g".__mod__):
    """"base -> new", each as `shown` gives it, "-" for a side that has no value; empty where neither has one."""
    if base is None and new is None:
        return ""
    show = lambda value: "-" if value is None else shown(value)  # noqa: E731
    return "%s -> %s" % (show(base), show(new))


ABOVE_CEILING_FRACTION = 1.05  # where an analysis does not say


def figure_text(figure, key, analysis):
    """A fraction or a speed-up with the summary's digits and marks; None where the figure has none. A
    fraction within half a hundredth of the analysis's model-error line has three digits."""
    if not isinstance(figure, dict) or not isinstance(figure.get(key), (int, float)):
        return None
    value = figure[key]
    if key == schema.FRACTION:
        edge = analysis.get(schema.THRESHOLDS, {}).get(schema.ABOVE_CEILING_FRACTION, ABOVE_CEILING_FRACTION)
        # beside a fraction, also the marks of the bound it is divided by
        text, shown = ("%.3f" if abs(value - edge) < 0.005 else "%.2f") % value, marks.marks_of(figure)
    else:
        text, shown = ("%.2fx" if value < 10 else "%.1fx") % value, marks.marks_of(figure, bound=False)
    return text + (" " + shown if shown else "")


def format_counter(base, new, key):
    return side_by_side(base.get(key), new.get(key))


def lab_order(base, new):
    """The sort key of a benchmark name in the lab's order: the blocks' kernels, the schedules, OpenBLAS,
    the ceilings, then the sweep; within each as the analysis lists them (the blocks in bench's order, the
    ceilings as registered, the sweep by family and size), by name and size where no analysis names it."""
    listed = []
    for results in (base, new):
        analysis = results.get(schema.ANALYSIS, {})
        blocks = analysis.get(schema.BLOCKS, {})
        listed += [schema.PREFIX_KERNEL + block for block in blocks]
        listed += [schema.PREFIX_SCHEDULE + block for block in blocks]
        listed += [schema.PREFIX_OPENBLAS + row[schema.OPENBLAS][schema.NAME] for row in blocks.values()
                   if isinstance(row.get(schema.OPENBLAS), dict) and schema.NAME in row[schema.OPENBLAS]]
        listed += list(analysis.get(schema.CEILINGS, {})) + list(analysis.get(schema.SWEEP, {}))
    position = {}
    for name in listed:
        position.setdefault(name, len(position))
    groups = CHART_GROUPS + (SWEEP_GROUP,)

    def key(name):
        group = [name.startswith(prefix) for prefix in groups + ("",)].index(True)
        parts = [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in name.split("/")]
        return group, position.get(name, len(position)), parts
    return key


def comparison(base, new):
    """The table's rows (wide: every column), the names only in one file, the common summaries, the U
    test's p-values and the fewest repetitions either side has of a benchmark in both."""
    base_runs, new_runs = reader.repetitions(base), reader.repetitions(new)
    p_values = u_test_p_values(base, new)
    common = sorted((name for name in base_runs if name in new_runs), key=lab_order(base, new))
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
    fewest = min((min(len(base_runs[name]), len(new_runs[name])) for name in common), default=0)
    return rows, only_base, only_new, summaries, p_values, fewest


def narrow(row):
    """A wide row in the columns that fit 100: the medians and their ratio, the best's ratio, the U test's
    p and which side's best repetition was disturbed."""
    name, _, _, best_ratio, median_base, median_new, median_ratio, p, _, disturbed = row
    sides = disturbed.split(" -> ") if disturbed else []
    marked = [side for side, value in zip(("base", "new"), sides) if value not in ("-", "0")]
    return [name, median_base, median_new, median_ratio, best_ratio, p,
            "both" if len(marked) == 2 else (marked[0] if marked else "")]


# The U test's p-values are rough below this many repetitions on a side (Google Benchmark's compare.py).
RELIABLE_REPETITIONS = 9


def u_test_note(with_u_test, fewest):
    """The table's one line on the U test: what it is, or why there is none, and whether it can be trusted."""
    if not with_u_test:
        return "No U test: install libbenchmark-tools and python3-scipy."
    note = "U test p: Mann-Whitney, from Google Benchmark's compare.py, where both runs have 2 or more repetitions."
    if fewest < RELIABLE_REPETITIONS:
        note += (" Here a side has only %d, fewer than %d: its p-values are rough; run both with"
                 " --benchmark_repetitions=%d for reliable ones." % (fewest, RELIABLE_REPETITIONS,
                                                                      RELIABLE_REPETITIONS))
    return note + (" The two runs were measured apart, so a p also measures how the host changed between them;"
                   " make ab BASE=... NEW=... alternates two builds in one sitting.")


def print_table(rows, only_base, only_new, with_u_test, fewest, wide, out):
    if wide:
        header = ["benchmark", "best base", "best new", "ratio", "median base", "median new", "ratio",
                  "U test p"] + [title for _, title in COUNTERS]
    else:
        header = ["benchmark", "median base", "median new", "ratio", "best", "U test p", "disturbed"]
        rows = [narrow(row) for row in rows]
    notes = "ratio: new over base, below 1 is faster%s. %s" % (
        "" if wide else "; best: the ratio of the best repetitions; --wide adds every time and GiB/s",
        u_test_note(with_u_test, fewest))
    print(wrapped(notes), file=out)
    widths = [max(len(str(row[i])) for row in [header] + rows) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip(), file=out)
    for label, names in (("only in base", only_base), ("only in new", only_new)):
        for name in names:
            print("%s: %s" % (label, name), file=out)


def block_rows(base, new):
    """Per block of either analysis, its figures base -> new; empty where a file has no analysis."""
    if schema.ANALYSIS not in base or schema.ANALYSIS not in new:
        return []
    analyses = (base[schema.ANALYSIS], new[schema.ANALYSIS])
    base_blocks, new_blocks = (analysis.get(schema.BLOCKS, {}) for analysis in analyses)
    rows = []
    for name in list(base_blocks) + [name for name in new_blocks if name not in base_blocks]:
        row = [name]
        for kind, key, _ in ANALYSIS:
            texts = [figure_text(analysis.get(schema.BLOCKS, {}).get(name, {}).get(kind), key, analysis)
                     for analysis in analyses]
            row.append(side_by_side(*texts, shown=str))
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


def chart_names(names, sweeps):
    """The chart's rows, in the table's order (`names`, the lab's), the sweep's only with `sweeps`."""
    groups = CHART_GROUPS + ((SWEEP_GROUP,) if sweeps else ())
    return [name for name in names if name.startswith(groups)]


def page_paths(path, pages):
    stem, extension = os.path.splitext(path)
    return [path] + ["%s-%d%s" % (stem, page, extension or ".png") for page in range(2, pages + 1)]


def stale_pages(path, pages):
    """What an earlier comparison of more pages left beside path: each page
    past `pages`, removed where it is our own regular file, or else named."""
    lines, page = [], pages + 1
    while os.path.lexists(page_paths(path, page)[-1]):
        stale = page_paths(path, page)[-1]
        found = os.lstat(stale)
        if stat.S_ISREG(found.st_mode) and found.st_uid == os.geteuid():
            os.unlink(stale)
            lines.append("removed: %s, a page of an earlier comparison" % stale)
        else:
            lines.append("left: %s, a page of an earlier comparison, not of this one" % stale)
        page += 1
    return lines


def verdict(ratio, p):
    """The marker's colour, its fill, and its legend's words."""
    if p is None:
        return "tab:gray", "none", "no U test (fewer than 2 repetitions, or no tools)"
    if p >= SIGNIFICANT:
        return "black", "none", "no significant difference (p >= %g)" % SIGNIFICANT
    if ratio < 1:
        return "tab:green", "tab:green", "faster (p < %g)" % SIGNIFICANT
    return "tab:red", "tab:red", "slower (p < %g)" % SIGNIFICANT


def ratio_limits(extents):
    """Limits centred on 1 on a log axis, wide enough for every extent."""
    reach = max([abs(math.log(value)) for value in extents if value > 0] + [math.log(1.1)]) * 1.15
    return math.exp(-reach), math.exp(reach)


def draw_rows(axes, summaries, p_values, chunk):
    """A row per benchmark: the base's repetitions in gray, the new run's over them in its verdict's color,
    the median's ratio, and the U test's p where there is one; returns {meaning: (color, fill)} of the
    verdicts drawn."""
    seen = {}
    for row, name in enumerate(chunk):
        old, now = summaries[name]
        scale = old["median"]
        ratio = now["median"] / scale
        p = None if p_values is None else p_values.get(name)
        color, fill, meaning = verdict(ratio, p)
        axes.plot([old["best"] / scale, old["worst"] / scale], [row, row], color="0.8", linewidth=7,
                  solid_capstyle="butt")
        axes.plot([now["best"] / scale, now["worst"] / scale], [row, row], color=color, linewidth=1.5)
        axes.plot(ratio, row, marker="o", markersize=6, color=color, markerfacecolor=fill, linestyle="none")
        seen[meaning] = (color, fill)
        if p is not None:
            axes.annotate("p=%.3f" % p, (1.0, row), xycoords=("axes fraction", "data"), xytext=(4, 0),
                          textcoords="offset points", va="center", fontsize=7)
    return seen


def set_ratio_axes(axes, chunk, disturbed, low, high, ticks):
    """The names down the side, red where a run's fastest repetition was disturbed; the ratios across."""
    from matplotlib.ticker import FixedLocator, NullLocator
    axes.set_yticks(range(len(chunk)))
    axes.set_yticklabels(chunk, fontsize=7)
    for tick, marked in zip(axes.get_yticklabels(), disturbed):
        if marked:
            tick.set_color("tab:red")
    axes.set_ylim(len(chunk) - 0.5, -0.5)
    axes.set_xscale("log")
    axes.set_xlim(low, high)
    axes.xaxis.set_major_locator(FixedLocator(ticks))
    axes.xaxis.set_minor_locator(NullLocator())
    axes.set_xticklabels(["%g" % t for t in ticks])
    axes.axvline(1.0, color="black", linewidth=0.8)
    axes.grid(True, axis="x", color="0.92")
    axes.set_xlabel("time over the base's median (log scale; below 1: faster)")


def ratio_legend(seen, disturbed):
    from matplotlib.lines import Line2D
    legend = [Line2D([], [], marker="o", color=color, markerfacecolor=fill, label=meaning)
              for meaning, (color, fill) in seen.items()]
    legend += [Line2D([], [], color="0.8", linewidth=7, label="the base's repetitions"),
               Line2D([], [], color="black", linewidth=1.5, label="the new run's repetitions")]
    if any(disturbed):
        legend.append(Line2D([], [], linestyle="none", label="red name: a run's fastest repetition was disturbed"))
    return legend


def draw(summaries, p_values, names, labels, path):
    """The chart's pages; the paths written."""
    from . import drawing  # which selects Agg first
    import matplotlib.pyplot as plt

    extents = []
    for name in names:
        old, now = summaries[name]
        extents += [now["best"] / old["median"], now["worst"] / old["median"], old["best"] / old["median"],
                    old["worst"] / old["median"]]
    low, high = ratio_limits(extents)
    ticks = [t for t in (0.1, 0.2, 0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 2, 5, 10) if low <= t <= high]
    chunks = [names[start:start + ROWS_PER_PAGE] for start in range(0, len(names), ROWS_PER_PAGE)] or [[]]
    if len(chunks) > 1 and not output_file.names_a_file(path):
        raise output_file.OutputError("%s is not a regular file, and the chart has %d pages, which go beside it: "
                                      "name a file" % (path, len(chunks)))
    paths, written = page_paths(path, len(chunks)), []
    for page, (chunk, page_path) in enumerate(zip(chunks, paths), start=1):
        figure, axes = plt.subplots(figsize=(11, 0.24 * len(chunk) + 2.6))
        seen = draw_rows(axes, summaries, p_values, chunk)
        disturbed = [summaries[name][0]["counters"].get(schema.DISTURBED, 0) > 0
                     or summaries[name][1]["counters"].get(schema.DISTURBED, 0) > 0 for name in chunk]
        set_ratio_axes(axes, chunk, disturbed, low, high, ticks)
        axes.legend(handles=ratio_legend(seen, disturbed), loc="lower left", bbox_to_anchor=(0.0, 1.0), ncol=2,
                    fontsize=7, frameon=False)
        pages = " (page %d of %d)" % (page, len(chunks)) if len(chunks) > 1 else ""
        figure.suptitle("bench-lab: %s over %s%s" % (labels[1], labels[0], pages), fontsize=10, x=0.02, ha="left")
        figure.tight_layout()
        try:
            drawing.save_png(figure, page_path, dpi=110)
        except output_file.FAILURES as error:
            raise output_file.OutputError(output_file.written_first(page_path, error, written)) from None
        written.append(page_path)
        plt.close(figure)
    return paths


def arguments(argv):
    """The call's flag and files; a wrong call ends here, exit 2, a usage line naming the command as typed."""
    parser = command_line.parser(
        argv, "Compares two bench-lab results files: per benchmark the best and the median time and their "
        "ratio, new over base, with Google Benchmark's U test; then, per block, both analyses side by "
        "side. With CHART, a chart of the ratios, a page per 50 rows.")
    parser.add_argument("--sweeps", action="store_true", help="chart the sweep's points too")
    parser.add_argument("--wide", action="store_true",
                        help="every column in the table: the best and median times, the read probes' GiB/s and "
                             "the disturbed counters, wider than 100 columns")
    parser.add_argument("base", metavar="BASE.json", help="the results file compared against")
    parser.add_argument("new", metavar="NEW.json", help="the results file compared")
    parser.add_argument("chart", metavar="CHART.png", nargs="?",
                        help="the chart's first page; further pages are CHART-2.png, CHART-3.png and on")
    return parser.parse_args(argv[1:])


def main(argv):
    given = arguments(argv)
    program = os.path.basename(argv[0])
    if 1 in output_file.CLOSED_AT_START:
        output_file.complain(program, "standard output is closed: the table would be lost")
        return exit_status.FAILURE
    try:
        base, new = reader.load(given.base), reader.load(given.new)
    except reader.NotLabResults as error:
        output_file.complain(program, str(error))
        return exit_status.FAILURE
    rows, only_base, only_new, summaries, p_values, fewest = comparison(base, new)
    table = io.StringIO()
    for label, path, results in (("base: ", given.base, base), ("new:  ", given.new, new)):
        print(wrapped(reader.console_text("%s%s (%s)" % (label, path, reader.machine(results)))), file=table)
    print_table(rows, only_base, only_new, p_values is not None, fewest, given.wide, table)
    print_blocks(block_rows(base, new), table)
    sys.stdout.write(table.getvalue())
    sys.stdout.flush()  # a full or closed output fails here, before the chart: one line, exit 1
    if given.chart:
        from . import drawing  # matplotlib only for a chart, which selects Agg first
        cannot_draw = drawing.MISSING or drawing.room_to_draw()
        if cannot_draw:
            output_file.complain(program, "the chart could not be drawn: %s" % cannot_draw)
            return exit_status.FAILURE
        labels = (reader.console_text(os.path.basename(given.base)), reader.console_text(os.path.basename(given.new)))
        try:
            paths = draw(summaries, p_values, chart_names(summaries, given.sweeps), labels, given.chart)
        except (OSError, ValueError, output_file.OutputError) as error:
            output_file.complain(program, "the chart could not be drawn: %s" % error)
            return exit_status.FAILURE
        lines = ["chart: %s" % path for path in paths]
        if output_file.names_a_file(given.chart):
            lines += stale_pages(given.chart, len(paths))
        for line in lines:
            print(reader.console_text(line))
        sys.stdout.flush()
    return exit_status.SUCCESS
