#!/usr/bin/python3
"""The roofline's labels on every results file of docs/results/ and of the
test fixtures, each explained anew by bench-lab: no label meets another, a
marker, a line or the axes' edge, and every point is named by one label,
points on one place by the same one. The boxes are the chart's own layout
(label_layout.Layout, in pixels as the renderer measured them), not pixels
of the image.

Paths from the environment: BENCH_LAB, SOURCE_DIR; the lab's package from PYTHONPATH."""
import glob
import os
import subprocess
import tempfile
import unittest

from benchlab import plot, reader

SOURCE = os.environ["SOURCE_DIR"]


def meets(box, other):
    return box[0] < other[2] and other[0] < box[2] and box[1] < other[3] and other[1] < box[3]


def crosses(box, segment, steps=400):
    """Whether the segment passes through the box, by points along it every few pixels at most."""
    (x0, y0), (x1, y1) = segment
    return any(box[0] < x0 + (x1 - x0) * i / steps < box[2] and box[1] < y0 + (y1 - y0) * i / steps < box[3]
               for i in range(steps + 1))


def results_files():
    return sorted(glob.glob(os.path.join(SOURCE, "docs", "results", "**", "*.json"), recursive=True)
                  + glob.glob(os.path.join(SOURCE, "tests", "fixtures", "*.json")))


class RooflineLabels(unittest.TestCase):
    def test_no_label_meets_another_a_marker_or_a_line_on_any_results_file(self):
        drawn = 0
        with tempfile.TemporaryDirectory() as directory:
            for path in results_files():
                explained = os.path.join(directory, "explained.json")
                result = subprocess.run([os.environ["BENCH_LAB"], "--explain=" + path, "--json=" + explained],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                results = reader.load(explained)
                analysis = results["analysis"]
                if analysis["missing_ceilings"]:  # the compare fixtures lack ceilings: no roofline to draw
                    continue
                drawn += 1
                with self.subTest(os.path.relpath(path, SOURCE)):
                    layout = plot.draw_roofline(results, analysis, explained,
                                                    os.path.join(directory, "roofline.png"))
                    self.check(layout, analysis["roofline"]["points"])
        self.assertGreaterEqual(drawn, len(glob.glob(os.path.join(SOURCE, "docs", "results", "**", "*.json"),
                                                     recursive=True)))

    def check(self, layout, points):
        labels = layout.labels
        for index, (text, box) in enumerate(labels):
            area = layout.area
            self.assertTrue(area[0] <= box[0] and box[2] <= area[2] and area[1] <= box[1] and box[3] <= area[3],
                            "%r leaves the axes" % text)
            for other_text, other in labels[index + 1:]:
                self.assertFalse(meets(box, other), "%r meets %r" % (text, other_text))
            for marker in layout.markers:
                self.assertFalse(meets(box, marker), "%r meets a marker or the legend" % text)
            for segment in layout.segments:
                self.assertFalse(crosses(box, segment), "%r meets a line" % text)
        # every point named once; points drawn on one place share their label
        for point in points:
            naming = [text for text, _ in labels if point["label"] in text.split(", ")
                      or any(part.startswith(point["label"] + " ") for part in text.split(", "))]
            self.assertEqual(len(naming), 1, (point["label"], [text for text, _ in labels]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
