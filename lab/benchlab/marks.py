"""The marks of bench-lab's summary, one row each, in the order they follow a
figure: the key that sets it, whether it is the figure's own (of its
repetitions) or its bound's (shown beside a fraction only), and the marker a
chart draws for it in a legend (None where the charts do not draw it), in
mathtext: a bare "~" there is a space, not a tilde."""

from . import schema

MARKS = (
    (schema.DISTURBED, "d", True, None),
    (schema.UNSTABLE, "u", True, None),
    (schema.CEILING_DISTURBED, "c", False, None),
    (schema.CEILING_DRIFTED, "~", False, r"$\sim$"),
    (schema.ABOVE_CEILING, "!", False, "$!$"),
    (schema.ROUGH, "r", False, None),
)


def marks_of(figure, own=True, bound=True):
    """The marks a figure carries, of its own repetitions and of its bound, in the summary's order."""
    return "".join(mark for key, mark, is_own, _ in MARKS if (own if is_own else bound) and figure.get(key) == 1)


def chart_marks(figure):
    """The marks a chart draws above a figure: of its bound, and drawn."""
    return "".join(mark for key, mark, _, marker in MARKS if marker and figure.get(key) == 1)
