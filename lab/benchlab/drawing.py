"""What the lab's charts share: matplotlib with its Agg back end selected, so
that no display is needed, or why nothing can be drawn; and a chart written
whole, as bench-lab writes its results (output_file)."""
import io

from . import output_file

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot  # noqa: F401  (whether it imports at all, with its back end)
    MISSING = None
except ImportError as missing:
    MISSING = ("drawing needs matplotlib, which this Python lacks (%s): install python3-matplotlib "
               "(or run Debian's /usr/bin/python3)" % missing)


def save_png(figure, path, dpi):
    """Drawn whole first, then written as bench-lab writes its results."""
    png = io.BytesIO()
    figure.savefig(png, format="png", dpi=dpi)
    output_file.write(path, png.getvalue())
