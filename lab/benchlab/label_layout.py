"""Labels placed on a chart clear of each other, of its markers and of its
lines: each label tries its candidate places in order and takes the first
where its box (as the renderer measures it, in pixels) meets no label placed
before it, no marker, no line and does not leave the axes; where none is
free, the one that overlaps least. The layout keeps every box and line, so
that a test can check the drawn chart from the layout itself."""


def _meets(box, other, margin=1.0):
    """Whether two boxes (x0, y0, x1, y1) overlap, `margin` pixels around the first included."""
    return (box[0] - margin < other[2] and other[0] < box[2] + margin
            and box[1] - margin < other[3] and other[1] < box[3] + margin)


def _overlap(box, other):
    width = min(box[2], other[2]) - max(box[0], other[0])
    height = min(box[3], other[3]) - max(box[1], other[1])
    return max(width, 0.0) * max(height, 0.0)


def crosses(box, segment, margin=1.0):
    """Whether the segment ((x0, y0), (x1, y1)) passes through the box, by Liang and Barsky's clipping."""
    (x0, y0), (x1, y1) = segment
    dx, dy = x1 - x0, y1 - y0
    low, high = 0.0, 1.0
    for p, q in ((-dx, x0 - (box[0] - margin)), (dx, (box[2] + margin) - x0),
                 (-dy, y0 - (box[1] - margin)), (dy, (box[3] + margin) - y0)):
        if p == 0:
            if q < 0:
                return False
            continue
        t = q / p
        if p < 0:
            low = max(low, t)
        else:
            high = min(high, t)
        if low > high:
            return False
    return True


class Layout:
    """The chart's obstacles and the labels placed among them, all in pixels."""

    def __init__(self, axes, renderer):
        self.axes, self.renderer = axes, renderer
        bounds = axes.get_window_extent(renderer)
        self.area = (bounds.x0, bounds.y0, bounds.x1, bounds.y1)
        self.markers, self.segments, self.labels, self.boxes = [], [], [], []

    def pixels(self, x, y):
        return tuple(self.axes.transData.transform((x, y)))

    def add_marker(self, x, y, size_points):
        cx, cy = self.pixels(x, y)
        half = size_points * self.axes.figure.dpi / 72.0 / 2 + 1
        self.markers.append((cx - half, cy - half, cx + half, cy + half))

    def add_line(self, start, end):
        """A straight line between two points of the data (straight in pixels on log axes too)."""
        self.segments.append((self.pixels(*start), self.pixels(*end)))

    def add_box(self, box):
        """Anything else a label must keep clear of: the legend."""
        self.markers.append(box)

    def _cost(self, box):
        """(how many things the box meets, their overlap): what a label placed there would cost."""
        area = self.area
        if not (area[0] <= box[0] and box[2] <= area[2] and area[1] <= box[1] and box[3] <= area[3]):
            return float("inf"), 1e12
        hits = sum(_meets(box, other) for other in self.boxes + self.markers)
        hits += sum(crosses(box, segment) for segment in self.segments)
        area = sum(_overlap(box, other) for other in self.boxes + self.markers) + 100.0 * hits
        return hits, area

    def _drawn(self, text, anchor, candidate, style):
        """The label drawn at one candidate place, its box and what that box meets."""
        dx, dy, ha, va = candidate
        label = self.axes.annotate(text, anchor, xytext=(dx, dy), textcoords="offset points", ha=ha, va=va, **style)
        extent = label.get_window_extent(self.renderer)
        box = (extent.x0, extent.y0, extent.x1, extent.y1)
        return label, box, self._cost(box)

    def _keep(self, text, label, box):
        self.labels.append((text, box))
        self.boxes.append(box)
        return label

    def try_place(self, text, anchor, candidates, **style):
        """The label at the first free candidate, (dx, dy, ha, va) in points from the anchor (data
        coordinates); None, and nothing drawn, where none is free."""
        for candidate in candidates:
            label, box, cost = self._drawn(text, anchor, candidate, style)
            if cost[0] == 0:
                return self._keep(text, label, box)
            label.remove()
        return None

    def place(self, text, anchor, candidates, **style):
        """The label at the first free candidate, or, where none is free, at the one that meets least."""
        best = None
        for candidate in candidates:
            label, box, cost = self._drawn(text, anchor, candidate, style)
            if cost[0] == 0:
                if best is not None:
                    best[0].remove()
                return self._keep(text, label, box)
            if best is None or cost < best[2]:
                if best is not None:
                    best[0].remove()
                best = (label, box, cost)
            else:
                label.remove()
        return self._keep(text, best[0], best[1])


def around(first=8, rings=12, step=6):
    """Candidate offsets around a marker, nearest first: right, left, above, below, then the corners and
    between, ring after ring."""
    places = []
    for ring in range(rings):
        r = first + ring * step
        half = r / 2
        places += [(r, 0, "left", "center"), (-r, 0, "right", "center"), (0, r, "center", "bottom"),
                   (0, -r, "center", "top"), (r, r, "left", "bottom"), (r, -r, "left", "top"),
                   (-r, r, "right", "bottom"), (-r, -r, "right", "top"), (r, half, "left", "bottom"),
                   (r, -half, "left", "top"), (-r, half, "right", "bottom"), (-r, -half, "right", "top")]
    return places
