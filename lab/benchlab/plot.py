"""Draws bench-lab's results as two PNG charts, from the analysis in the file.

The run chart. Left: the rate of the sweep's kernels against the size of
their working set, with this machine's cache sizes marked above the panel and
the ceiling of one dependent addition per multiply-add. Right: each of
bench's blocks at bench's size beside the bound that binds it, its
bit-identical schedule and its bound, and its OpenBLAS counterpart. Results
that a busy machine disturbed are hatched or crossed in red; a result above
its bound is marked with "!", one whose ceiling drifted within the run "~". Each panel's range is fixed (SWEEP_RANGE,
SWEEP_SIZES, BLOCKS_RANGE) so that two runs' charts compare by eye; a figure outside it
widens it, and the panel says so; a run without the sweep says why its panel is empty.

The roofline (roofline_chart.py), by default beside the run chart with
"-roofline" added to its name.

usage: bench-lab-plot RESULTS.json CHART.png [ROOFLINE.png]   (plot_lab.py in the source tree)
"""
import os

from . import command_line, drawing, exit_status, output_file, reader, schema

if drawing.MISSING is None:
    import matplotlib.pyplot as plt
    from matplotlib.lines import Line2D
    from matplotlib.patches import Patch

    from . import roofline_chart

GIBI = reader.GIBI
SWEEP_RANGE = (0.03, 30.0)
SWEEP_SIZES = (2.0 ** 11, 2.0 ** 31)  # the working sets' axis: 2 KiB to 2 GiB
# Marks at one size whose rates lie within this factor would overprint each
# other (two "~" read as one "≈"): they are drawn side by side instead.
MARKS_APART = 1.25
NO_SWEEP_NOTE = "no sweep in this run (a --benchmark_filter left it out)"
BLOCKS_RANGE = (0.1, 1000.0)
BINDS_TEXT = {"vector throughput": "vector pairs"}  # short enough for a tick label


def cache_marks(analysis, context):
    """(name, bytes) of the data caches the lab placed its probes by, or, in
    older files, of Google Benchmark's list."""
    marks = []
    for part in str(analysis.get(schema.CACHE_SIZES, "")).split():
        name, _, size = part.partition("=")
        if size.isdigit():
            marks.append((name.upper().replace("L1D", "L1d"), int(size)))
    if marks:
        return marks
    caches = context.get(schema.CACHES, [])
    for cache in caches if isinstance(caches, list) else []:
        if not isinstance(cache, dict) or cache.get(schema.TYPE) == "Instruction" or schema.SIZE not in cache:
            continue
        level = cache.get(schema.LEVEL, 0)
        marks.append(("L%d%s" % (level, "d" if level == 1 else ""), cache[schema.SIZE]))
    return marks


def size_text(size):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if size >= scale:
            return "%g %s" % (size / scale, unit)
    return "%d B" % size


def rate(flops, seconds):
    """GFLOPS in bench's units, 2^30 per second."""
    return flops / seconds / GIBI if flops and seconds else None


def fixed_range(axes, limits, values):
    """Sets the panel's fixed range, widened where a value lies outside; whether it was."""
    (low, high), wide = roofline_chart.widened(limits, values)
    axes.set_ylim(low, high)
    return wide


def mark_groups(marked):
    """The marks of (size, rate, mark) drawn once per group: those at one size whose rates lie within
    MARKS_APART of each other side by side, above the group's highest; as (size, rate, text)."""
    groups = []
    for size, value, mark in sorted(marked):
        last = groups[-1] if groups else None
        if last and last[0] == size and value <= last[1] * MARKS_APART:
            groups[-1] = (size, value, last[2] + " " + mark)
        else:
            groups.append((size, value, mark))
    return groups


def draw_sweep(axes, analysis, context):
    words = roofline_chart.notes(analysis)
    families = {}
    for point in analysis.get(schema.SWEEP, {}).values():
        families.setdefault(point[schema.FAMILY], []).append(point)
    blocks = analysis.get(schema.BLOCKS, {})
    values, marked_points = [], []
    for family, points in families.items():
        points.sort(key=lambda point: point[schema.WORKING_SET_BYTES])
        block = family.replace(schema.PREFIX_SWEEP, "")
        kernel = blocks.get(block, {}).get(schema.FACTS, {}).get(schema.KERNEL)
        rates = [rate(point[schema.FLOPS], point[schema.BEST_S]) for point in points]
        values += rates
        axes.plot([point[schema.WORKING_SET_BYTES] for point in points], rates, marker="o", markersize=4,
                  label="%s (%s)" % (block, kernel) if kernel else block)
        marked = [point for point in points if point.get(schema.DISTURBED)]
        if marked:
            axes.plot([point[schema.WORKING_SET_BYTES] for point in marked],
                      [rate(point[schema.FLOPS], point[schema.BEST_S]) for point in marked],
                      linestyle="none", marker="x", markersize=10, color="tab:red")
        for point in points:  # the summary's marks of a bound: above it, or its ceiling drifted
            mark = roofline_chart.figure_marks(point)
            if mark:
                marked_points.append((point[schema.WORKING_SET_BYTES],
                                      rate(point[schema.FLOPS], point[schema.BEST_S]), mark))
    for size, value, text in mark_groups(marked_points):
        axes.annotate(text, (size, value), xytext=(0, 4), textcoords="offset points", ha="center", va="bottom",
                      color="tab:red", fontweight="bold", fontsize=8)
    if any(point.get(schema.DISTURBED) for point in analysis.get(schema.SWEEP, {}).values()):
        axes.plot([], [], linestyle="none", marker="x", color="tab:red", label=words["disturbed"])
    for marker, note in roofline_chart.marks_notes(analysis.get(schema.SWEEP, {}).values(), words):
        axes.plot([], [], linestyle="none", marker=marker, color="tab:red", label=note)
    latency = analysis.get(schema.CEILINGS, {}).get(schema.PROBE_ADD_LATENCY, {}).get(schema.S_PER_STEP)
    if latency:
        ceiling = 2.0 / latency / GIBI
        axes.axhline(ceiling, color="black", linestyle="--", linewidth=1,
                     label="one dependent addition per multiply-add (%.3g)" % ceiling)
        axes.axhline(ceiling / 4, color="grey", linestyle=":", linewidth=1,
                     label="four per element, Kahan's (%.3g)" % (ceiling / 4))
    axes.set_xscale("log", base=2)
    axes.set_yscale("log")
    wide = fixed_range(axes, SWEEP_RANGE, values)
    sizes = [point[schema.WORKING_SET_BYTES] for point in analysis.get(schema.SWEEP, {}).values()]
    (low, high), wide_sizes = roofline_chart.widened(SWEEP_SIZES, sizes)
    axes.set_xlim(low, high)
    wide = wide or wide_sizes
    if not sizes:
        axes.text(0.5, 0.5, NO_SWEEP_NOTE, transform=axes.transAxes, ha="center", va="center", fontsize=9,
                  color="0.4")
    for name, size in cache_marks(analysis, context):  # above the panel, clear of its lines
        axes.axvline(size, color="tab:red", alpha=0.4, linewidth=1)
        axes.annotate("%s %s" % (name, size_text(size)), (size, 1.0), xycoords=("data", "axes fraction"),
                      xytext=(0, 2), textcoords="offset points", ha="center", va="bottom", fontsize=8,
                      color="tab:red")
    axes.set_xlabel("working set (bytes)")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("The sweep: rate against working-set size" + (roofline_chart.WIDENED_NOTE if wide else ""),
                   pad=14, fontsize=10)
    if axes.get_legend_handles_labels()[0]:
        axes.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.12), ncol=2, frameon=False)


# The bars of each block, side by side: (legend, color, figure, its time).
BLOCK_BARS = (("bench's kernel", "tab:blue", schema.KERNEL, schema.BEST_S),
              ("its bound (what binds it: below each block)", "tab:gray", schema.KERNEL, schema.BOUND_S),
              ("bit-identical schedule", "tab:orange", schema.SCHEDULE, schema.BEST_S),
              ("the schedule's bound (what binds it: below each block)", "navajowhite", schema.SCHEDULE,
               schema.BOUND_S),
              ("OpenBLAS", "tab:green", schema.OPENBLAS, schema.BEST_S))
BAR_WIDTH = 0.16


def draw_block_bars(axes, blocks, names):
    """Each block's bars that it has figures for, a measured one hatched where disturbed and marked as the
    summary marks it; returns whether the range was widened."""
    drawn = []
    for offset, (_, color, kind, key) in enumerate(BLOCK_BARS):
        for index, name in enumerate(names):
            shown = blocks[name].get(kind)
            value = rate(blocks[name][schema.FACTS][schema.FLOPS], shown.get(key)) if shown else None
            if value:
                drawn.append((offset, index, value, color, key, shown))
    wide = fixed_range(axes, BLOCKS_RANGE, [item[2] for item in drawn])
    for offset, index, value, color, key, shown in drawn:
        x = index + (offset - (len(BLOCK_BARS) - 1) / 2) * BAR_WIDTH
        measured = key == schema.BEST_S
        hatch = "xx" if measured and shown.get(schema.DISTURBED) else ""
        axes.bar(x, value, BAR_WIDTH, color=color, hatch=hatch, edgecolor="tab:red" if hatch else color)
        if measured and roofline_chart.figure_marks(shown):
            axes.annotate(roofline_chart.figure_marks(shown), (x, value), ha="center", va="bottom", color="tab:red",
                          fontweight="bold")
    return wide


def block_legend(blocks, names, words):
    legend = [Patch(facecolor=color, label=label) for label, color, _, _ in BLOCK_BARS]
    measured = [blocks[name][kind] for name in names for kind in (schema.KERNEL, schema.SCHEDULE, schema.OPENBLAS)
                if blocks[name].get(kind)]
    if any(shown.get(schema.DISTURBED) for shown in measured):
        legend.append(Patch(facecolor="white", hatch="xx", edgecolor="tab:red", label=words["disturbed"]))
    legend += [Line2D([], [], linestyle="none", marker=marker, color="tab:red", label=note)
               for marker, note in roofline_chart.marks_notes(measured, words)]
    return legend


def block_label(name, row):
    """A block's name and kernel, and what binds its kernel and its schedule."""
    def binds(kind):
        shown = row.get(kind)
        if shown and schema.CHAINS in shown:  # overlapped chains: how many, not the bound that does not bind
            return "%.2g chains at once" % shown[schema.CHAINS][schema.IN_FLIGHT]
        return BINDS_TEXT.get(shown.get(schema.BINDS), shown.get(schema.BINDS, "?")) if shown else None
    label = "%s: %s\nkernel: %s" % (name, row[schema.FACTS][schema.KERNEL], binds(schema.KERNEL))
    if binds(schema.SCHEDULE):
        label += "\nschedule: %s" % binds(schema.SCHEDULE)
    return label


def draw_blocks(axes, analysis):
    blocks = analysis.get(schema.BLOCKS, {})
    names = [name for name, row in blocks.items() if schema.KERNEL in row]
    if not names:
        raise reader.NotLabResults("no kernel results (kernel/...) in its analysis")
    wide = draw_block_bars(axes, blocks, names)
    axes.set_xticks(range(len(names)))
    axes.set_xticklabels([block_label(name, blocks[name]) for name in names], fontsize=7.5)
    axes.set_xlim(-0.6, len(names) - 0.3)
    axes.set_yscale("log")
    axes.set_ylabel("GFLOPS (2^30 operations per second)")
    axes.set_title("At bench's sizes: kernel, bound, same-bits schedule, its bound, OpenBLAS"
                   + (roofline_chart.WIDENED_NOTE if wide else ""), pad=14, fontsize=10)
    axes.legend(handles=block_legend(blocks, names, roofline_chart.notes(analysis)), fontsize=8,
                loc="upper center", bbox_to_anchor=(0.5, -0.2), ncol=2, frameon=False)


def draw(results, analysis, path):
    figure, (left, right) = plt.subplots(1, 2, figsize=(17, 7), gridspec_kw={"width_ratios": [1, 1.4]})
    draw_sweep(left, analysis, results[schema.CONTEXT])
    draw_blocks(right, analysis)
    figure.suptitle("bench-lab: " + reader.machine(results), fontsize=11)
    figure.subplots_adjust(left=0.05, right=0.98, top=0.88, bottom=0.27, wspace=0.15)
    drawing.save_png(figure, path, dpi=100)
    plt.close(figure)


def draw_roofline(results, analysis, results_path, path):
    """The roofline written to `path`; the layout of its labels returned."""
    roofline = roofline_chart.roofline_of(analysis, results_path)
    figure = plt.figure(figsize=(12, 8), dpi=100)
    axes = figure.add_axes([0.07, 0.08, 0.91, 0.86])  # fixed before the labels are placed in pixels
    layout = roofline_chart.draw(figure, axes, roofline, "The roofline of " + reader.machine(results),
                                 roofline_chart.notes(analysis))
    drawing.save_png(figure, path, dpi=100)
    plt.close(figure)
    return layout


def roofline_path(chart_path):
    stem, extension = os.path.splitext(chart_path)
    return stem + "-roofline" + (extension or ".png")


def arguments(argv):
    """The call's files; a wrong call ends here, exit 2, a usage line naming the command as it was typed."""
    parser = command_line.parser(
        argv, "Draws the run chart and the roofline of a bench-lab results file, from the analysis in it.")
    parser.add_argument("results", metavar="RESULTS.json", help="a results file that bench-lab --json wrote")
    parser.add_argument("chart", metavar="CHART.png", help="the run chart: the sweep, and each block beside its bound")
    parser.add_argument(schema.ROOFLINE, metavar="ROOFLINE.png", nargs="?",
                        help="the roofline; by default beside CHART, with -roofline added to its name")
    return parser.parse_args(argv[1:])


def main(argv):
    given = arguments(argv)
    program = os.path.basename(argv[0])
    results_path, chart_path, written = given.results, given.chart, []
    try:
        results = reader.load(results_path)  # a file that is not a results file is said first
        analysis = reader.analysis(results, results_path)
        if drawing.MISSING:
            output_file.complain(program, drawing.MISSING)
            return exit_status.FAILURE
        too_little_room = drawing.room_to_draw()  # the file read, what is left for the drawing
        if too_little_room:
            raise output_file.OutputError(too_little_room)
        if given.roofline is None and not output_file.names_a_file(chart_path):
            raise output_file.OutputError("%s is not a regular file, so the roofline has no file beside it: "
                                          "name the roofline's file after it" % chart_path)
        draw(results, analysis, chart_path)
        written.append(chart_path)
        roofline = given.roofline or roofline_path(chart_path)
        draw_roofline(results, analysis, results_path, roofline)
    except (reader.NotLabResults,) + output_file.FAILURES as error:
        if written:
            output_file.complain(program, "the roofline of %s: %s" % (
                results_path, output_file.written_first(roofline, error, written)))
        else:
            output_file.complain(program, "the chart could not be drawn from %s into %s: %s"
                                 % (results_path, chart_path, error))
        return exit_status.FAILURE
    return exit_status.SUCCESS
