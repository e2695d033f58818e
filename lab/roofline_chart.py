"""The roofline of a bench-lab run, drawn from the "roofline" object of its
analysis: log-log, flops per nominal byte against GFLOPS in bench's units
(2^30 per second). Diagonal roofs: the read bandwidth of each level measured.
Horizontal roofs: fused and unfused vector pairs, scalar pairs, and one
dependent addition per multiply-add. A point per block's kernel, schedule and
OpenBLAS; disturbed points are crossed in red, points above their ceiling
marked "!". The axes' ranges are fixed (INTENSITY_RANGE, GFLOPS_RANGE) so
that two machines' rooflines compare by eye; a figure outside them widens
them, and the chart says so."""
import math

from matplotlib.lines import Line2D

import lab_results

INTENSITY_RANGE = (2.0**-5, 2.0**8)
GFLOPS_RANGE = (0.1, 1000.0)
MARKERS = {"kernel": "o", "schedule": "s", "openblas": "^"}
VARIANT_NAMES = {"kernel": "bench's kernel", "schedule": "bit-identical schedule", "openblas": "OpenBLAS"}
ROOF_STYLES = {"fused vector pairs": ("tab:gray", ":"), "vector pairs, unfused": ("black", "-"),
               "scalar pairs": ("tab:brown", "--"), "dependent-add latency": ("tab:purple", "-.")}
DISTURBED_NOTE = "disturbed: its fastest repetition lost > 1% of its time"
ABOVE_NOTE = "!: above 1.05 of its bound: the model does not hold there"
DRIFTED_NOTE = "~: its bound's ceiling drifted by > 10% within the run"
WIDENED_NOTE = " (a figure lies outside the usual range: widened)"
LEVEL_COLORS = ["tab:blue", "tab:cyan", "tab:olive", "tab:red", "tab:pink"]
FONT = 8


def roofline_of(analysis, path):
    if "roofline" not in analysis:
        raise lab_results.NotLabResults("%s: its analysis has no roofline (written by an older bench-lab); "
                                        "bench-lab --explain=%s --json=OUT writes it with one" % (path, path))
    return analysis["roofline"]


def widened(limits, values):
    """The fixed limits, widened by a factor of 2 beyond any value outside them."""
    low, high = limits
    values = [value for value in values if value and value > 0]
    if values and min(values) < low:
        low = min(values) / 2
    if values and max(values) > high:
        high = max(values) * 2
    return (low, high), (low, high) != tuple(limits)


def spread(positions, gap):
    """Display heights for labels wanted at `positions` (sorted), at least `gap` apart."""
    placed = []
    for position in positions:
        placed.append(max(position, placed[-1] + gap) if placed else position)
    return placed


def widest_gap(limits, intensities):
    """The middle, on the log axis, of the widest stretch between the points' intensities."""
    edges = sorted(set([limits[0], limits[1]] + [x for x in intensities if limits[0] < x < limits[1]]))
    low, high = max(zip(edges, edges[1:]), key=lambda pair: pair[1] / pair[0])
    return math.sqrt(low * high)


def draw(figure, axes, roofline, title):
    points = roofline.get("points", [])
    compute = roofline.get("compute_roofs", [])
    reads = sorted(roofline.get("bandwidth_roofs", []), key=lambda roof: -roof["GiByte/s"])
    xlim, x_wide = widened(INTENSITY_RANGE, [point["intensity"] for point in points])
    ylim, y_wide = widened(GFLOPS_RANGE, [point["gflops"] for point in points] + [roof["gflops"] for roof in compute])
    axes.set_xscale("log", base=2)
    axes.set_yscale("log")
    axes.set_xlim(*xlim)
    axes.set_ylim(*ylim)
    top = max([roof["gflops"] for roof in compute] or [ylim[1]])
    to_pixels = axes.transData.transform

    # Diagonal roofs up to the highest horizontal one, each labelled on its
    # line, the labels over an octave apart so that close bandwidths stay readable.
    x = xlim[0] * 1.25
    for index, roof in enumerate(reads):
        bandwidth = roof["GiByte/s"]
        color = LEVEL_COLORS[index % len(LEVEL_COLORS)]
        axes.plot([xlim[0], top / bandwidth], [xlim[0] * bandwidth, top], color=color, linewidth=1.2)
        (x0, y0), (x1, y1) = to_pixels((x, x * bandwidth)), to_pixels((2 * x, 2 * x * bandwidth))
        axes.annotate("%s %.1f GiB/s%s" % (roof["level"], bandwidth, " (disturbed)" if roof["disturbed"] else ""),
                      (x, x * bandwidth), xytext=(0, 3), textcoords="offset points", fontsize=FONT, color=color,
                      rotation=math.degrees(math.atan2(y1 - y0, x1 - x0)), rotation_mode="anchor",
                      ha="left", va="bottom", bbox=dict(facecolor="white", edgecolor="none", alpha=0.7, pad=0.3))
        x *= 2.0**1.2

    # Horizontal roofs, labelled in the widest stretch free of points, apart however close they are.
    pixels_per_point = figure.dpi / 72.0
    compute = sorted(compute, key=lambda roof: roof["gflops"])
    wanted = [to_pixels((xlim[1], roof["gflops"]))[1] for roof in compute]
    at_x = widest_gap(xlim, [point["intensity"] for point in points])
    for roof, height, at in zip(compute, wanted, spread(wanted, (FONT + 2) * pixels_per_point)):
        color, style = ROOF_STYLES.get(roof["name"], ("black", "-"))
        axes.axhline(roof["gflops"], color=color, linestyle=style, linewidth=1)
        axes.annotate("%s: %.3g GFLOPS (%s)%s" % (roof["name"], roof["gflops"], roof["meaning"],
                                                 ", disturbed" if roof["disturbed"] else ""),
                      (at_x, roof["gflops"]), xytext=(0, 2 + (at - height) / pixels_per_point),
                      textcoords="offset points", ha="center", va="bottom", fontsize=FONT, color=color,
                      bbox=dict(facecolor="white", edgecolor="none", alpha=0.7, pad=0.5))

    blocks = list(dict.fromkeys(point["block"] for point in points))
    colors = {block: "C%d" % (index % 10) for index, block in enumerate(blocks)}
    for point in points:
        axes.plot(point["intensity"], point["gflops"], linestyle="none", marker=MARKERS.get(point["variant"], "D"),
                  markersize=7, color=colors[point["block"]], markeredgecolor="black", markeredgewidth=0.5)
        if point["disturbed"]:
            axes.plot(point["intensity"], point["gflops"], linestyle="none", marker="x", markersize=11,
                      color="tab:red")
    label_points(axes, points, colors, pixels_per_point)

    axes.set_xlabel("nominal arithmetic intensity (flops per nominal byte, bench's counts)")
    axes.set_ylabel("GFLOPS (2^30 flops per second)")
    axes.grid(True, which="major", color="0.9", linewidth=0.6)
    axes.set_title(title + (WIDENED_NOTE if x_wide or y_wide else ""), fontsize=10)
    legend = [Line2D([], [], linestyle="none", marker=MARKERS[variant], color="0.5", markeredgecolor="black",
                     label=name) for variant, name in VARIANT_NAMES.items()]
    if any(point["disturbed"] for point in points):
        legend.append(Line2D([], [], linestyle="none", marker="x", color="tab:red",
                             label=DISTURBED_NOTE))
    if any(point["above_ceiling"] for point in points):
        legend.append(Line2D([], [], linestyle="none", marker="$!$", color="tab:red", label=ABOVE_NOTE))
    if any(point.get("ceiling_drifted") for point in points):
        legend.append(Line2D([], [], linestyle="none", marker="$~$", color="tab:red", label=DRIFTED_NOTE))
    axes.legend(handles=legend, loc="upper left", fontsize=FONT, framealpha=0.9)


def label_points(axes, points, colors, pixels_per_point):
    """Each point's label beside it, the labels of one intensity apart from each
    other, and on the left of a column when another column is close on its right."""
    to_pixels = axes.transData.transform
    columns = {}
    for point in points:
        columns.setdefault(point["intensity"], []).append(point)
    intensities = sorted(columns)
    gap = (FONT + 2) * pixels_per_point
    for index, intensity in enumerate(intensities):
        close = lambda other: other is not None and abs(math.log2(other / intensity)) < 1.5  # noqa: E731
        right = intensities[index + 1] if index + 1 < len(intensities) else None
        left = intensities[index - 1] if index > 0 else None
        on_left = close(right) and not close(left)
        column = sorted(columns[intensity], key=lambda point: point["gflops"])
        heights = [to_pixels((intensity, point["gflops"]))[1] for point in column]
        for point, height, at in zip(column, heights, spread(heights, gap)):
            marks = ("~" if point.get("ceiling_drifted") else "") + ("!" if point["above_ceiling"] else "")
            text = point["label"] + (" " + marks if marks else "")
            axes.annotate(text, (intensity, point["gflops"]), xytext=(-7 if on_left else 7, (at - height) / pixels_per_point),
                          textcoords="offset points", ha="right" if on_left else "left", va="center",
                          fontsize=FONT, color="tab:red" if point["above_ceiling"] else colors[point["block"]],
                          bbox=dict(facecolor="white", edgecolor="none", alpha=0.7, pad=0.3))
