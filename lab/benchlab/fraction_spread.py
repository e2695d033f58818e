"""How much each block's fractions of its bound spread from run to run, for
groups of lab results files side by side (two orders of a run, say): per
figure the fraction in each file and the spread, largest minus smallest over
the median; then per group the median and mean spread, and per file how many
results were above their ceiling and how many ceilings drifted.

    python3 -m benchlab.fraction_spread LABEL=FILE,FILE,... LABEL=FILE,...
"""
import argparse
import statistics
import sys

from . import command_line, exit_status, reader, schema

FIGURES = [(block, kind) for block in ("A", "B", "C", "D", "5A", "5B") for kind in (schema.KERNEL, schema.SCHEDULE)]


def group(text):
    """LABEL=FILE,FILE,...: the label and its files."""
    label, equals, files = text.partition("=")
    if not equals or not label or not files:
        raise argparse.ArgumentTypeError("%r is not LABEL=FILE,FILE,..." % text)
    return label, files.split(",")


def main(argv):
    parser = command_line.parser(["benchlab.fraction_spread"], __doc__.split("\n\n")[0])
    parser.add_argument("groups", metavar="LABEL=FILE,...", type=group, nargs="+", help="a group of results files")
    groups = {}
    try:
        for label, paths in parser.parse_args(argv).groups:
            groups[label] = [reader.analysis(reader.load(path), path) for path in paths]
    except reader.NotLabResults as error:
        print("fraction_spread: %s" % error, file=sys.stderr)
        return exit_status.FAILURE
    spreads = {label: [] for label in groups}
    print("figure        " + "".join("%-34s" % label for label in groups))
    for block, kind in FIGURES:
        cells = []
        for label, analyses in groups.items():
            values = [a[schema.BLOCKS].get(block, {}).get(kind, {}).get(schema.FRACTION) for a in analyses]
            values = [value for value in values if value is not None]
            if len(values) < 2:
                cells.append(None)
                continue
            spread = (max(values) - min(values)) / statistics.median(values)
            spreads[label].append(spread)
            cells.append("%s (%.0f%%)" % (" ".join("%.2f" % value for value in values), 100 * spread))
        if any(cells):
            print("%-14s" % ("%s %s" % (block, kind)) + "".join("%-34s" % (cell or "-") for cell in cells))
    for label, analyses in groups.items():
        found = spreads[label]
        if not found:
            continue
        drift = [len(a[schema.DRIFT].get(schema.DRIFTED, {})) if a[schema.DRIFT].get(schema.CHECKED) else "-"
                 for a in analyses]
        print("%s: spread median %.1f%%, mean %.1f%%, largest %.0f%% over %d figures; above ceiling per run %s;"
              " ceilings drifted per run %s" % (label, 100 * statistics.median(found), 100 * statistics.mean(found),
                                                100 * max(found), len(found),
                                                [len(a[schema.ABOVE_CEILING]) for a in analyses], drift))
    return exit_status.SUCCESS


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
