"""What the lab's charts share: matplotlib with its Agg back end selected, so
that no display is needed, or why nothing can be drawn; and a chart written
whole, as bench-lab writes its results (output_file).

Under an address-space limit (ulimit -v), the room that drawing takes is
checked before numpy loads and again before a chart is drawn, as bench-lab
checks its runs': OpenBLAS, under numpy, spins for good on a buffer it
cannot map. numpy loads with its BLAS on one thread (blas_threads), as the
room measured here is for one."""
import io
import mmap
import resource
import sys

from . import blas_threads, output_file

# Debian's own Python, which python3-matplotlib is for, and which the installed scripts name.
DEBIAN_PYTHON = "/usr/bin/python3"


def missing_text(missing, python):
    """Why nothing can be drawn, and what to install; Debian's Python named only where another runs."""
    return ("drawing needs matplotlib, which this Python lacks (%s): install python3-matplotlib%s"
            % (missing, "" if python == DEBIAN_PYTHON else " (or run Debian's %s)" % DEBIAN_PYTHON))

# Measured for the run chart and the roofline: matplotlib and numpy loaded
# took 100 MiB of address space, drawing (OpenBLAS's buffer, the figures)
# 150 MiB more; each with room to spare.
IMPORT_BYTES = 112 << 20
DRAW_BYTES = 176 << 20


def room_for(need, what):
    """None where `need` bytes of address space can be had now (mapped, never touched, unmapped); else why not."""
    limit, _ = resource.getrlimit(resource.RLIMIT_AS)
    if limit == resource.RLIM_INFINITY:
        return None
    try:
        mmap.mmap(-1, need, flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS, prot=0).close()
        return None
    except (OSError, MemoryError):
        return ("the address-space limit (ulimit -v) of %d KiB leaves less than the %d KiB that %s takes"
                % (limit // 1024, need // 1024, what))


def room_to_draw():
    """None where there is room to draw a chart now; else why not."""
    return room_for(DRAW_BYTES, "drawing a chart")


MISSING = room_for(IMPORT_BYTES + DRAW_BYTES, "loading matplotlib and drawing")
if MISSING is None:
    try:
        with blas_threads.one_thread():  # matplotlib loads numpy
            import matplotlib
            matplotlib.use("Agg")
            import matplotlib.pyplot  # noqa: F401  (whether it imports at all, with its back end)
    except ImportError as missing:
        MISSING = missing_text(missing, sys.executable)
    except MemoryError:
        MISSING = "out of memory loading matplotlib (ulimit -v?)"


def save_png(figure, path, dpi):
    """Drawn whole first, then written as bench-lab writes its results."""
    png = io.BytesIO()
    figure.savefig(png, format="png", dpi=dpi)
    output_file.write(path, png.getvalue())
