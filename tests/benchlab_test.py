#!/usr/bin/python3
"""The lab's Python package unit by unit, on the fixtures: the reader, the
charts' arithmetic, the comparison's rows and verdicts, and the two tools,
fraction_spread on analysed fixtures and contention against stand-ins for
bench-lab and its competitor. The scripts as processes are lab_test.py's.

Paths from the environment: FIXTURES; the package from PYTHONPATH."""
import contextlib
import io
import json
import math
import os
import re
import shutil
import stat
import tempfile
import unittest

from benchlab import ab, compare, contention, exit_status, fraction_spread, plot, reader, roofline_chart, schema

FIXTURES = os.environ["FIXTURES"]
BASE = os.path.join(FIXTURES, "compare-base.json")
SMALL = os.path.join(FIXTURES, "analysis-small.json")
NAMES_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab", "model", "include", "model",
                            "results_names.h")


def analysed(directory, name, blocks, drifted=None):
    """The small fixture with an analysis of these blocks' figures, its drift
    checked (and these ceilings drifted)."""
    with open(SMALL) as source:
        results = json.load(source)
    results[schema.ANALYSIS] = {schema.MODEL: "bench-lab analysis 5", schema.BLOCKS: blocks, schema.ABOVE_CEILING: [],
                                schema.DRIFT: {schema.CHECKED: 1, schema.DRIFTED: drifted or {}}}
    return written(directory, name, json.dumps(results))


def written(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w") as out:
        out.write(text)
    return path


class Schema(unittest.TestCase):
    def test_the_package_names_every_key_and_probe_as_bench_lab_does(self):
        """key::best_s there is BEST_S here, probe::copy is PROBE_COPY: the same names, the same strings."""
        with open(NAMES_HEADER, encoding="utf-8") as header:
            text = header.read()
        cpp = {}
        for space, body in re.findall(r"^namespace (\w+) \{\n(.*?)^\}  // namespace", text, re.M | re.S):
            for name, value in re.findall(r'constexpr char (\w+)\[\] = "([^"]*)";', body):
                cpp[(name if space == "key" else space + "_" + name).upper()] = value
        python = {name: value for name, value in vars(schema).items() if name.isupper()}
        self.assertEqual(python, cpp)
        self.assertEqual(cpp["BEST_S"], "best_s")
        self.assertEqual(len(set(cpp.values())), len(cpp), "a key named twice")


class Reader(unittest.TestCase):
    def test_names_repetitions_and_seconds(self):
        results = reader.load(BASE)
        self.assertEqual(reader.benchmark_name("ceiling/read/L2/min_time:0.050/real_time"), "ceiling/read/L2")
        runs = reader.repetitions(results)
        self.assertEqual(sorted(runs), ["ceiling/read/L1d", "kernel/A", "openblas/ddot", "schedule/B"])
        self.assertEqual(len(runs["kernel/A"]), 3, "its repetitions, not its median")
        entry = {"real_time": 1500.0, "time_unit": "us"}
        self.assertAlmostEqual(reader.seconds(entry), 1.5e-3)

    def test_what_is_refused_and_why(self):
        with tempfile.TemporaryDirectory() as directory:
            for name, text, why in (
                    ("nan", '{"context": {}, "benchmarks": [], "x": NaN}', "not strict JSON: NaN"),
                    ("deep", "[" * 65 + "]" * 65, "nests deeper than 64 levels"),
                    ("list", "[]", "not a bench-lab results file"),
                    ("huge", '{"context": {}, "benchmarks": [], "x": 1e999}', "out of range")):
                with self.subTest(file=name):
                    with self.assertRaises(reader.NotLabResults) as refused:
                        reader.load(written(directory, name, text))
                    self.assertIn(why, str(refused.exception))

    def test_console_text_escapes_what_could_move_the_cursor(self):
        for text, shown in (("a\x1b[2J\nb\x7f", "a\\u001b[2J\\nb\\u007f"), ("\x9b2J", "\\u009b2J"),
                            ("\x1b]0;title\x07", "\\u001b]0;title\\u0007"),
                            (os.fsdecode(b"lone \x9b byte"), "lone \\x9b byte"),
                            ("caf\xe9 \xb5s \u20ac", "caf\xe9 \xb5s \u20ac")):
            self.assertEqual(reader.console_text(text), shown)


class RooflineArithmetic(unittest.TestCase):
    def test_widened_only_beyond_the_fixed_limits(self):
        for values, limits, wide in (([2, 50], (1, 100), False),
                                     ([0.5, 50], (0.25, 100), True),
                                     ([2, 400], (1, 800), True),
                                     ([None, 0, -3], (1, 100), False)):
            with self.subTest(values=values):
                self.assertEqual(roofline_chart.widened((1, 100), values), (limits, wide))

    def test_widest_gap_is_the_middle_of_the_widest_stretch_on_the_log_axis(self):
        self.assertAlmostEqual(roofline_chart.widest_gap((1, 1000), [2, 4]), math.sqrt(4 * 1000))
        self.assertAlmostEqual(roofline_chart.widest_gap((1, 1000), [500, 2000]), math.sqrt(500))


class RooflineRoofs(unittest.TestCase):
    # The small fixture's horizontal roofs as the analysis lists them, from the probes' table's last row to its first
    # (analysis_test.cpp, TheRooflineFromTheCeilingsAndBlocks), and the roof of the row that its
    # AProbeAddedAsARowIsAnalysedDrawnAndSummarised adds to the table's end.
    TABLE = [("vector pairs, unfused", 14.9), ("scalar pairs", 7.45), ("dependent-add latency", 1.86)]
    ADDED = ("division latency", 0.233)

    @staticmethod
    def drawn(roofs):
        """The roofs drawn: each one's (color, line style) of its line, and the labels' texts."""
        import matplotlib.colors
        import matplotlib.pyplot as plt
        compute = [{schema.NAME: name, schema.PROBE: "ceiling/" + name, schema.MEANING: "its meaning",
                    schema.GFLOPS: gflops, schema.DISTURBED: 0} for name, gflops in roofs]
        figure = plt.figure(figsize=(12, 8), dpi=100)
        axes = figure.add_axes([0.07, 0.08, 0.91, 0.86])
        layout = roofline_chart.draw(figure, axes, {schema.COMPUTE_ROOFS: compute}, "roofs", roofline_chart.notes({}))
        styles = {}
        for name, gflops in roofs:
            lines = [line for line in axes.get_lines() if list(line.get_ydata()) == [gflops, gflops]]
            styles[name] = [(matplotlib.colors.to_hex(line.get_color()), line.get_linestyle()) for line in lines]
        plt.close(figure)
        return styles, [text for text, _ in layout.labels]

    def test_a_probe_added_as_a_row_is_drawn_in_a_style_of_its_own(self):
        """Its row alone gives it a line and a label, in a colour and line no other roof has; the table's own
        roofs keep theirs."""
        before, _ = self.drawn(self.TABLE)
        after, labels = self.drawn([self.ADDED] + self.TABLE)
        self.assertEqual(len(after[self.ADDED[0]]), 1, "one line")
        self.assertTrue(any(text.startswith(self.ADDED[0] + ": ") for text in labels), labels)
        others = [style for name, _ in self.TABLE for style in after[name]]
        self.assertNotIn(after[self.ADDED[0]][0], others)
        self.assertEqual(len(set(others)), len(others), "each of the table's roofs a style of its own")
        self.assertEqual({name: after[name] for name, _ in self.TABLE}, before)


class Legends(unittest.TestCase):
    def test_the_marks_words_carry_the_analysiss_lines_where_it_gives_them(self):
        lines = {schema.DISTURBED_SHARE: 0.02, schema.ABOVE_CEILING_FRACTION: 1.1, schema.DRIFT_SHARE: 0.25}
        words = roofline_chart.notes({schema.THRESHOLDS: lines})
        self.assertEqual(words["disturbed"], "disturbed: its fastest repetition lost > 2% of its time")
        self.assertEqual(words["!"], "!: above 1.10 of its bound: the model does not hold there")
        self.assertEqual(words["~"], "~: its bound's ceiling drifted by > 25% within the run")
        older = roofline_chart.notes({})
        self.assertEqual(older["~"], "~: its bound's ceiling drifted within the run")
        self.assertNotIn("%", "".join(older.values()))

    def test_marks_named_only_where_a_figure_carries_them(self):
        words = roofline_chart.notes({})
        figures = [{schema.ABOVE_CEILING: 1}, {schema.CEILING_DRIFTED: 0}]
        self.assertEqual(roofline_chart.marks_notes(figures, words), [("$!$", words["!"])])


class Comparison(unittest.TestCase):
    def test_sweep_marks_at_one_size_close_in_rate_are_drawn_side_by_side(self):
        marked = [(4096, 1.0, "~"), (4096, 1.1, "~"), (4096, 3.0, "!"), (8192, 1.05, "~")]
        self.assertEqual(plot.mark_groups(marked), [(4096, 1.1, "~ ~"), (4096, 3.0, "!"), (8192, 1.05, "~")])

    def test_the_sweep_panel_keeps_its_range_and_says_why_it_is_empty(self):
        import matplotlib.pyplot as plt
        point = {schema.FAMILY: "sweep/A", schema.WORKING_SET_BYTES: 4096, schema.FLOPS: 1024.0, schema.BEST_S: 1e-6}
        for sweep, note in (({}, True), ({"sweep/A/4096": point}, False)):
            with self.subTest(points=len(sweep)):
                figure, axes = plt.subplots()
                plot.draw_sweep(axes, {schema.SWEEP: sweep}, {})
                self.assertEqual(axes.get_xlim(), plot.SWEEP_SIZES)
                self.assertEqual(any(text.get_text() == plot.NO_SWEEP_NOTE for text in axes.texts), note)
                plt.close(figure)

    def test_ab_calls_a_change_only_where_the_rounds_sign_test_does(self):
        for values, p, words in (([0.9] * 6, 2 / 64, "faster"),
                                 ([1.1] * 7, 2 / 128, "slower"),
                                 ([0.9] * 5, 2 / 32, "no change shown"),
                                 ([0.9] * 5 + [1.1], 14 / 64, "no change shown"),
                                 ([1.0, 1.0], 1.0, "no change shown")):
            with self.subTest(values=values):
                self.assertAlmostEqual(ab.sign_test(values), p)
                self.assertEqual(ab.verdict(values), words)
        self.assertEqual([ab.order_of_round(index)[0] for index in range(4)], ["base", "new", "base", "new"])
        rounds = [{"base": {"kernel/A": 2.0, "kernel/B": 1.0}, "new": {"kernel/A": 1.0}},
                  {"base": {"kernel/A": 4.0}, "new": {"kernel/A": 3.0, "kernel/B": 1.0}}]
        self.assertEqual(ab.ratios(rounds), {"kernel/A": [0.5, 0.75]}, "only what every run measured")

    def test_the_missing_matplotlib_hint_names_debians_python_only_where_another_runs(self):
        from benchlab import drawing
        for python, hinted in (("/usr/bin/python3", False), ("/opt/venv/bin/python3", True)):
            with self.subTest(python):
                text = drawing.missing_text("No module named 'matplotlib'", python)
                self.assertIn("install python3-matplotlib", text)
                self.assertEqual("or run Debian's /usr/bin/python3" in text, hinted)

    def test_the_chart_keeps_the_tables_order(self):
        table = ["kernel/B", "kernel/A", "schedule/C", "openblas/ddot", "ceiling/copy", "other/x", "sweep/A/65536",
                 "sweep/A/4096"]
        self.assertEqual(compare.chart_names(table, sweeps=False),
                         ["kernel/B", "kernel/A", "schedule/C", "openblas/ddot", "ceiling/copy"])
        self.assertEqual(compare.chart_names(table, sweeps=True)[-2:], ["sweep/A/65536", "sweep/A/4096"])

    def test_the_blocks_figures_with_the_summarys_digits_and_marks(self):
        analysis = {schema.THRESHOLDS: {schema.ABOVE_CEILING_FRACTION: 1.05}}
        for figure, key, shown in (({schema.FRACTION: 0.9753}, schema.FRACTION, "0.98"),
                                   ({schema.FRACTION: 1.064, schema.ABOVE_CEILING: 1}, schema.FRACTION, "1.06 !"),
                                   ({schema.FRACTION: 1.052, schema.ROUGH: 1}, schema.FRACTION, "1.052 r"),
                                   ({schema.FRACTION: 0.5, schema.UNSTABLE: 1, schema.CEILING_DRIFTED: 1},
                                    schema.FRACTION, "0.50 u~"),
                                   ({schema.SPEEDUP: 4.0, schema.CEILING_DRIFTED: 1}, schema.SPEEDUP, "4.00x"),
                                   ({schema.SPEEDUP: 24.04, schema.DISTURBED: 1}, schema.SPEEDUP, "24.0x d"),
                                   ({}, schema.SPEEDUP, None)):
            with self.subTest(figure=figure):
                self.assertEqual(compare.figure_text(figure, key, analysis), shown)

    def test_verdict_by_the_u_test_and_the_ratio(self):
        for ratio, p, colour, words in ((0.9, None, "tab:gray", "no U test"),
                                        (0.9, 0.2, "black", "no significant difference (p >= 0.05)"),
                                        (0.9, 0.01, "tab:green", "faster (p < 0.05)"),
                                        (1.1, 0.01, "tab:red", "slower (p < 0.05)")):
            with self.subTest(ratio=ratio, p=p):
                found = compare.verdict(ratio, p)
                self.assertEqual(found[0], colour)
                self.assertTrue(found[2].startswith(words), found[2])

    def test_pages_beside_the_first(self):
        self.assertEqual(compare.page_paths("out/c.png", 3), ["out/c.png", "out/c-2.png", "out/c-3.png"])

    def test_ratio_limits_are_centred_on_one(self):
        low, high = compare.ratio_limits([0.5, 1.2])
        self.assertAlmostEqual(low * high, 1.0)
        self.assertLess(low, 0.5)

    def test_a_summary_keeps_bandwidth_for_read_probes_only(self):
        entries = [{"real_time": t, "time_unit": "s", "GiByte/s": g, "disturbed": d}
                   for t, g, d in ((3.0, 10.0, 0), (1.0, 30.0, 1), (2.0, 20.0, 0))]
        probe = compare.summary("ceiling/read/L2", entries)
        self.assertEqual((probe["best"], probe["median"], probe["worst"]), (1.0, 2.0, 3.0))
        self.assertEqual(probe["counters"], {"GiByte/s": 20.0, "disturbed": 1})
        self.assertNotIn("GiByte/s", compare.summary("kernel/A", entries)["counters"])


class CacheMarks(unittest.TestCase):
    def test_from_the_analysis_then_from_google_benchmarks_list(self):
        self.assertEqual(plot.cache_marks({"cache_sizes": "l1d=32768 l2=524288 l3=0"}, {}),
                         [("L1d", 32768), ("L2", 524288), ("L3", 0)])
        caches = [{"type": "Data", "level": 1, "size": 49152}, {"type": "Instruction", "level": 1, "size": 32768},
                  {"type": "Unified", "level": 2, "size": 1048576}, "odd"]
        self.assertEqual(plot.cache_marks({"cache_sizes": "unavailable"}, {"caches": caches}),
                         [("L1d", 49152), ("L2", 1048576)])


class FractionSpread(unittest.TestCase):
    def test_the_spread_of_each_figure_and_of_each_group(self):
        with tempfile.TemporaryDirectory() as directory:
            a_kernel = {"kernel": {"fraction": 0.95}}
            first = analysed(directory, "1.json", {"A": a_kernel, "C": {"schedule": {"fraction": 0.8}}})
            second = analysed(directory, "2.json", {"A": a_kernel, "C": {"schedule": {"fraction": 0.9}}},
                              drifted={"ceiling/copy": {"change": 0.2}})
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(fraction_spread.main(["runs=%s,%s" % (first, second)]), exit_status.SUCCESS)
            lines = out.getvalue().splitlines()
            row = {line[:14].strip(): line[14:].strip() for line in lines[1:-1]}
            self.assertEqual(row, {"A kernel": "0.95 0.95 (0%)", "C schedule": "0.80 0.90 (12%)"})
            self.assertEqual(lines[-1], "runs: spread median 5.9%, mean 5.9%, largest 12% over 2 figures; "
                                        "above ceiling per run [0, 0]; ceilings drifted per run [0, 1]")

    def test_a_file_without_analysis_is_one_line_exit_1(self):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            self.assertEqual(fraction_spread.main(["old=" + SMALL]), exit_status.FAILURE)
        self.assertIn("has no analysis", errors.getvalue())

    def test_a_wrong_call_is_refused(self):
        with contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit) as ended:
            fraction_spread.main(["no-equals-sign"])
        self.assertEqual(ended.exception.code, exit_status.REFUSED_CALL)


class Contention(unittest.TestCase):
    def test_quiet_and_beside_rounds_with_their_medians(self):
        """bench-lab's stand-in writes the analysed fixture, with a dgemm of 3 ms, where --json= says;
        the competitor's sleeps."""
        if shutil.which("taskset") is None:
            self.skipTest("no taskset")
        with tempfile.TemporaryDirectory() as directory:
            source = analysed(directory, "run.json", {"C": {"schedule": {"best_s": 2e-3, "fraction": 0.8},
                                                            "openblas": {"name": "dgemm", "best_s": 3e-3}}})
            lab = written(directory, "bench-lab",
                          '#!/bin/sh\nfor a; do case "$a" in --json=*) cp "%s" "${a#--json=}";; esac; done\n' % source)
            competitor = written(directory, "competitor", "#!/bin/sh\nexec sleep 60\n")
            for program in (lab, competitor):
                os.chmod(program, stat.S_IRWXU)
            core = str(min(os.sched_getaffinity(0)))
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(contention.main([lab, competitor, core, core, "2", os.path.join(directory, "runs")]),
                                 exit_status.SUCCESS)
            lines = out.getvalue().splitlines()
            self.assertEqual([line.split()[2] for line in lines[:4]], ["quiet", "beside", "quiet", "beside"])
            self.assertTrue(lines[0].endswith("C 2.00 ms  fraction of the vector ceiling 0.800  dgemm 3.00 ms"),
                            lines[0])
            self.assertTrue(lines[4].startswith("median quiet") and lines[5].startswith("median beside"), lines)
            self.assertEqual(len(os.listdir(os.path.join(directory, "runs"))), 4)


if __name__ == "__main__":
    unittest.main()
