"""What the lab's charts share: matplotlib with its Agg back end selected, so
that no display is needed, or why nothing can be drawn; and a chart written
whole, as bench-lab writes its results (output_file)."""
import io
import sys

from . import output_file

# Debian's own Python, which python3-matplotlib is for, and which the installed scripts name.
DEBIAN_PYTHON = "/usr/bin/python3"


def missing_text(missing, python):
    """Why nothing can be drawn, and what to install; Debian's Python named only where another runs."""
    return ("drawing needs matplotlib, which this Python lacks (%s): install python3-matplotlib%s"
            % (missing, "" if python == DEBIAN_PYTHON else " (or run Debian's %s)" % DEBIAN_PYTHON))


try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot  # noqa: F401  (whether it imports at all, with its back end)
    MISSING = None
except ImportError as missing:
    MISSING = missing_text(missing, sys.executable)


def save_png(figure, path, dpi):
    """Drawn whole first, then written as bench-lab writes its results."""
    png = io.BytesIO()
    figure.savefig(png, format="png", dpi=dpi)
    output_file.write(path, png.getvalue())
