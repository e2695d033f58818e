"""The roofline of a bench-lab run, drawn from the "roofline" object of its
analysis: log-log, flops per nominal byte against GFLOPS in bench's units
(2^30 per second). Diagonal roofs: the read bandwidth of each level measured,
and, dashed, the roofs that bind a schedule and are none of those (B's read
of its matrix, D's copy). Horizontal roofs: those of the probes' table's rows
(fused and unfused vector pairs, scalar pairs, and one dependent addition per
multiply-add), each in the colour and line of its row's place. A point per
block's kernel, schedule and OpenBLAS; disturbed points are crossed in red,
points above their bound marked "!", those whose bound's ceiling drifted
"~". Every label is placed clear of the others, of the markers and of the
lines (label_layout.py); markers on one place share one label. The axes'
ranges are fixed (INTENSITY_RANGE, GFLOPS_RANGE) so that two machines'
rooflines compare by eye; a figure outside them widens them, and the chart
says so."""
import math

from matplotlib.lines import Line2D

from . import label_layout, marks, reader, schema

INTENSITY_RANGE = (2.0**-5, 2.0**8)
GFLOPS_RANGE = (0.1, 1000.0)
MARKERS = {schema.KERNEL: "o", schema.SCHEDULE: "s", schema.OPENBLAS: "^"}
VARIANT_NAMES = {schema.KERNEL: "bench's kernel", schema.SCHEDULE: "bit-identical schedule",
                 schema.OPENBLAS: "OpenBLAS"}
# The horizontal roofs' colours and lines, by the place of their rows in the
# probes' table (lab/model/ceiling_probes.cpp), the first row's first: a roof
# needs no style named here, and a row added takes the next.
ROOF_STYLES = [("tab:purple", "-."), ("tab:brown", "--"), ("black", "-"), ("tab:gray", ":"), ("tab:green", "-."),
               ("tab:orange", "--"), ("darkred", ":"), ("navy", "-")]
WIDENED_NOTE = " (a figure lies outside the usual range: widened)"
LEVEL_COLORS = ["tab:blue", "tab:cyan", "tab:olive", "tab:red", "tab:pink"]
FONT = 8


def roofline_of(analysis, path):
    if schema.ROOFLINE not in analysis:
        raise reader.NotLabResults("%s: its analysis has no roofline (written by an older bench-lab); "
                                        "bench-lab --explain=%s --json=OUT writes it with one" % (path, path))
    return analysis[schema.ROOFLINE]


def widened(limits, values):
    """The fixed limits, widened by a factor of 2 beyond any value outside them."""
    low, high = limits
    values = [value for value in values if value and value > 0]
    if values and min(values) < low:
        low = min(values) / 2
    if values and max(values) > high:
        high = max(values) * 2
    return (low, high), (low, high) != tuple(limits)


def widest_gap(limits, intensities):
    """The middle, on the log axis, of the widest stretch between the points' intensities."""
    edges = sorted(set([limits[0], limits[1]] + [x for x in intensities if limits[0] < x < limits[1]]))
    low, high = max(zip(edges, edges[1:]), key=lambda pair: pair[1] / pair[0])
    return math.sqrt(low * high)


def log_steps(low, high, count):
    """`count` positions evenly spaced on a log axis from low to high."""
    return [low * (high / low) ** (index / (count - 1)) for index in range(count)]


def together(points, layout, size):
    """The points in groups whose markers overlap on the chart: each group is labelled once."""
    groups = []
    for point in sorted(points, key=lambda point: (point[schema.INTENSITY], point[schema.GFLOPS])):
        x, y = layout.pixels(point[schema.INTENSITY], point[schema.GFLOPS])
        for group in groups:
            gx, gy = layout.pixels(group[0][schema.INTENSITY], group[0][schema.GFLOPS])
            if abs(gx - x) < size and abs(gy - y) < size:
                group.append(point)
                break
        else:
            groups.append([point])
    return groups


def figure_marks(figure):
    """The marks that the summary puts beside a figure's fraction of its bound and that a chart draws above it:
    ~ its ceiling drifted within the run, ! above its bound."""
    return marks.chart_marks(figure)


def notes(analysis):
    """The legends' words for the marks, with the lines the analysis drew (its thresholds), where it says."""
    lines = analysis.get(schema.THRESHOLDS, {})
    disturbed, above, drift = (lines.get(name) if reader.is_number(lines.get(name)) else None
                               for name in (schema.DISTURBED_SHARE, schema.ABOVE_CEILING_FRACTION, schema.DRIFT_SHARE))
    return {"disturbed": "disturbed: its fastest repetition lost %s of its time"
                         % ("> %.0f%%" % (100 * disturbed) if disturbed else "some"),
            "!": "!: above %sits bound: the model does not hold there" % ("%.2f of " % above if above else ""),
            "~": "~: its bound's ceiling drifted%s within the run" % (" by > %.0f%%" % (100 * drift) if drift else "")}


def marks_notes(figures, words):
    """(legend marker, what it means) of the marks that these figures carry, in notes(analysis)'s words."""
    figures = list(figures)
    drawn = [(mark, marker) for _, mark, _, marker in reversed(marks.MARKS) if marker]  # the gravest first
    return [(marker, words[mark]) for mark, marker in drawn if any(mark in figure_marks(figure) for figure in figures)]


def point_text(point):
    shown = figure_marks(point)
    return point[schema.LABEL] + (" " + shown if shown else "")


BOX_STYLE = dict(facecolor="white", edgecolor="none", alpha=0.8, pad=0.3)


def set_axes(axes, points, compute, title):
    """The axes' scales, ranges (widened to hold every figure), labels and title; returns the ranges."""
    xlim, x_wide = widened(INTENSITY_RANGE, [point[schema.INTENSITY] for point in points])
    ylim, y_wide = widened(GFLOPS_RANGE,
                           [point[schema.GFLOPS] for point in points] + [roof[schema.GFLOPS] for roof in compute])
    axes.set_xscale("log", base=2)
    axes.set_yscale("log")
    axes.set_xlim(*xlim)
    axes.set_ylim(*ylim)
    axes.set_xlabel("nominal arithmetic intensity (flops per nominal byte, bench's counts)")
    axes.set_ylabel("GFLOPS (2^30 flops per second)")
    axes.grid(True, which="major", color="0.9", linewidth=0.6)
    axes.set_title(title + (WIDENED_NOTE if x_wide or y_wide else ""), fontsize=10)
    return xlim, ylim


def draw_legend(axes, layout, points, bounds, words):
    """The legend, in the upper left, its box kept clear of the labels."""
    legend = [Line2D([], [], linestyle="none", marker=MARKERS[variant], color="0.5", markeredgecolor="black",
                     label=name) for variant, name in VARIANT_NAMES.items()]
    if bounds:
        legend.append(Line2D([], [], color="0.3", linestyle="--", label="a roof that binds a schedule"))
    if any(point[schema.DISTURBED] for point in points):
        legend.append(Line2D([], [], linestyle="none", marker="x", color="tab:red", label=words["disturbed"]))
    legend += [Line2D([], [], linestyle="none", marker=marker, color="tab:red", label=note)
               for marker, note in marks_notes(points, words)]
    drawn = axes.legend(handles=legend, loc="upper left", fontsize=FONT, framealpha=0.9)
    extent = drawn.get_window_extent(layout.renderer)
    layout.add_box((extent.x0, extent.y0, extent.x1, extent.y1))


def styled_roofs(compute):
    """(roof, color, line style) of each horizontal roof by its row's place in the probes' table, in the
    analysis's order, which runs from the table's last row to its first. The places are those of the roofs
    drawn: where a run lacks one (a filter left its probe out), the roofs after it take the styles before."""
    last = len(compute) - 1
    return [(roof,) + ROOF_STYLES[(last - index) % len(ROOF_STYLES)] for index, roof in enumerate(compute)]


def diagonal_roofs(reads, bounds):
    """(label, GiB/s, color, style) of each diagonal roof: the levels' reads, then the schedules' own, dashed."""
    def disturbed(roof):
        return " (disturbed)" if roof[schema.DISTURBED] else ""
    diagonals = []
    for index, roof in enumerate(reads):
        diagonals.append(("%s %.1f GiB/s%s" % (roof[schema.LEVEL], roof[schema.GIBYTE_PER_S], disturbed(roof)),
                          roof[schema.GIBYTE_PER_S], LEVEL_COLORS[index % len(LEVEL_COLORS)], "-"))
    for roof in bounds:
        probe = roof[schema.PROBE].replace(schema.PREFIX_CEILING, "")
        diagonals.append(("%s's schedule: %s %.1f GiB/s%s"
                          % (roof[schema.BLOCK], probe, roof[schema.GIBYTE_PER_S], disturbed(roof)),
                          roof[schema.GIBYTE_PER_S], "0.3", "--"))
    return diagonals


def draw_roofs(axes, layout, diagonals, compute, xlim, top):
    """The lines: diagonal roofs up to the highest horizontal one, then the horizontal ones (styled_roofs)."""
    for _, bandwidth, color, style in diagonals:
        start, end = (xlim[0], xlim[0] * bandwidth), (top / bandwidth, top)
        axes.plot([start[0], end[0]], [start[1], end[1]], color=color, linestyle=style, linewidth=1.2)
        layout.add_line(start, end)
    for roof, color, style in compute:
        axes.axhline(roof[schema.GFLOPS], color=color, linestyle=style, linewidth=1)
        layout.add_line((xlim[0], roof[schema.GFLOPS]), (xlim[1], roof[schema.GFLOPS]))


def draw_points(axes, layout, points):
    """Each point's marker in its block's color, crossed where disturbed; returns the blocks' colors."""
    blocks = list(dict.fromkeys(point[schema.BLOCK] for point in points))
    colors = {block: "C%d" % (index % 10) for index, block in enumerate(blocks)}
    for point in points:
        axes.plot(point[schema.INTENSITY], point[schema.GFLOPS], linestyle="none",
                  marker=MARKERS.get(point[schema.VARIANT], "D"), markersize=7, color=colors[point[schema.BLOCK]],
                  markeredgecolor="black", markeredgewidth=0.5)
        layout.add_marker(point[schema.INTENSITY], point[schema.GFLOPS], 7)
        if point[schema.DISTURBED]:
            axes.plot(point[schema.INTENSITY], point[schema.GFLOPS], linestyle="none", marker="x", markersize=11,
                      color="tab:red")
            layout.add_marker(point[schema.INTENSITY], point[schema.GFLOPS], 11)
    return colors


def label_points(figure, layout, points, colors):
    """The points' labels, nearest their markers: one label for markers on one place."""
    for group in together(points, layout, 7 * figure.dpi / 72.0):
        marked = any(point[schema.ABOVE_CEILING] for point in group)
        first = group[0]
        layout.place(", ".join(point_text(point) for point in group), (first[schema.INTENSITY], first[schema.GFLOPS]),
                     label_layout.around(), fontsize=FONT, color="tab:red" if marked else colors[first[schema.BLOCK]],
                     bbox=BOX_STYLE)


def label_compute_roofs(layout, points, compute, xlim):
    """The horizontal roofs' labels (styled_roofs) along their lines, from the widest stretch free of points."""
    middle = widest_gap(xlim, [point[schema.INTENSITY] for point in points])
    along = sorted(log_steps(xlim[0] * 1.5, xlim[1] / 1.5, 25), key=lambda x: abs(math.log(x / middle)))
    for roof, color, _ in compute:
        text = "%s: %.3g GFLOPS (%s)%s" % (roof[schema.NAME], roof[schema.GFLOPS], roof[schema.MEANING],
                                          ", disturbed" if roof[schema.DISTURBED] else "")
        for x in along:
            label = layout.try_place(text, (x, roof[schema.GFLOPS]),
                                     [(0, 2, "center", "bottom"), (0, -2, "center", "top")],
                                     fontsize=FONT, color=color, bbox=BOX_STYLE)
            if label:
                break
        else:
            layout.place(text, (middle, roof[schema.GFLOPS]), [(0, 2, "center", "bottom")], fontsize=FONT, color=color,
                         bbox=BOX_STYLE)


def label_diagonals(layout, diagonals, xlim, ylim, top):
    """A diagonal's label beside its line, above it on the left, or below it on the right; where neighbours
    leave no room there, over the line's upper end, stacked clear of the other ends' labels."""
    for text, bandwidth, color, _ in diagonals:
        low = max(xlim[0], ylim[0] / bandwidth) * 1.2
        high = min(xlim[1], top / bandwidth) / 1.1
        spots = [((x, x * bandwidth), [(-3, 3, "right", "bottom"), (3, -3, "left", "top")])
                 for x in (log_steps(low, high, 16) if high > low else [low])]
        spots.append(((top / bandwidth, top), [(dx, 3 + 11 * k, ha, "bottom") for k in range(8)
                                              for dx, ha in ((3, "left"), (-3, "right"))]))
        for anchor, candidates in spots:
            if layout.try_place(text, anchor, candidates, fontsize=FONT, color=color, bbox=BOX_STYLE):
                break
        else:
            layout.place(text, spots[-1][0], spots[-1][1], fontsize=FONT, color=color, bbox=BOX_STYLE)


def draw(figure, axes, roofline, title, words):
    """The roofline on `axes`; returns the layout of its labels (label_layout.Layout): the legend, the lines
    and the markers first, then the labels clear of them, the points' first, then the roofs'."""
    points = roofline.get(schema.POINTS, [])
    compute = sorted(styled_roofs(roofline.get(schema.COMPUTE_ROOFS, [])), key=lambda styled: styled[0][schema.GFLOPS])
    reads = sorted(roofline.get(schema.BANDWIDTH_ROOFS, []), key=lambda roof: -roof[schema.GIBYTE_PER_S])
    bounds = roofline.get(schema.SCHEDULE_ROOFS, [])
    xlim, ylim = set_axes(axes, points, [roof for roof, _, _ in compute], title)
    top = max([roof[schema.GFLOPS] for roof, _, _ in compute] or [ylim[1]])
    layout = label_layout.Layout(axes, figure.canvas.get_renderer())
    draw_legend(axes, layout, points, bounds, words)
    diagonals = diagonal_roofs(reads, bounds)
    draw_roofs(axes, layout, diagonals, compute, xlim, top)
    colors = draw_points(axes, layout, points)
    label_points(figure, layout, points, colors)
    label_compute_roofs(layout, points, compute, xlim)
    label_diagonals(layout, diagonals, xlim, ylim, top)
    return layout
