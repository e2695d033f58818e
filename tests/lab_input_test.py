#!/usr/bin/python3
"""bench-lab --explain and the scripts' reader on hostile input: the reader's
time grows with the file, not with its square; a file too large, an endless
device and too little memory are one line, exit 1; figures that overflow
are refused, never written; names from outside reach the console escaped.

Paths come from the environment as for lab_test.py."""
import json
import os
import resource
import subprocess
import tempfile
import time
import unittest

from benchlab import reader
from benchlab.exit_status import FAILURE, SUCCESS
from lab_test import BENCH_LAB, COMPARE_LAB, FIXTURE, PLOT_LAB, run


def with_analysis(directory):
    """The fixture with the analysis that --explain gives it, as a path and as its results."""
    path = os.path.join(directory, "fixture.json")
    explained = run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + path])
    assert explained.returncode == SUCCESS, explained.stderr
    with open(path) as source:
        return path, json.load(source)


def fastest_nesting(text, rounds=3):
    fastest = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        reader.nesting(text)
        fastest = min(fastest, time.perf_counter() - start)
    return fastest


class ReaderTime(unittest.TestCase):
    def test_an_unterminated_string_of_escaped_quotes_is_read_in_linear_time(self):
        # Each quote of it once started a scan to the end: 4 times the text took 16 times as long.
        small, large = ('"' + '\\"' * size for size in (250000, 1000000))
        ratio = fastest_nesting(large) / fastest_nesting(small)
        print("nesting(): 4 times the text took %.1f times as long" % ratio)
        self.assertLess(ratio, 8.0)


class Overflow(unittest.TestCase):
    CASES = [
        # benchmark, counter, value: a figure of the analysis that overflows or vanishes
        ("ceiling/read/L1d", "working_set_bytes", 1.7e308),
        ("kernel/A", "real_time", 1e-300),
        ("ceiling/vector/mul_add_throughput", "lanes", 5e-324),
        ("ceiling/add_latency", "s_per_step", 5e-324),
        ("ceiling/mul_add_throughput", "s_per_step", 5e-324),
    ]

    def test_explain_json_writes_only_what_both_readers_accept(self):
        with tempfile.TemporaryDirectory() as directory:
            _, results = with_analysis(directory)
            for benchmark, counter, value in self.CASES:
                with self.subTest(benchmark + " " + counter):
                    changed = json.loads(json.dumps(results))
                    for entry in changed["benchmarks"]:
                        if entry["name"].startswith(benchmark) and entry.get("run_type") == "iteration":
                            entry[counter] = value
                    source, out = os.path.join(directory, "in.json"), os.path.join(directory, "out.json")
                    with open(source, "w") as text:
                        json.dump(changed, text)
                    explained = run([BENCH_LAB, "--explain=" + source, "--json=" + out])
                    if explained.returncode != SUCCESS:
                        self.assertIn("not a bench-lab results file", explained.stderr)
                        self.assertEqual(len(explained.stderr.splitlines()), 1, explained.stderr)
                        self.assertNotIn("inf", explained.stdout)
                        self.assertFalse(os.path.exists(out), "nothing written of a refused file")
                        continue
                    again = run([BENCH_LAB, "--explain=" + out])
                    self.assertEqual(again.returncode, SUCCESS, again.stderr)
                    reader.load(out)
                    os.unlink(out)


def address_space(kib):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
    return limit


# The scripts' environment without a thread count for numpy's BLAS: a
# threaded OpenBLAS (libopenblas0-pthread) then starts a thread per processor
# these tests run on, each taking room under the limit, whatever the
# environment the tests were started in.
BLAS_DEFAULTS = {name: value for name, value in os.environ.items()
                 if name not in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS")}


class BoundedInput(unittest.TestCase):
    def ended(self, command, preexec_fn):
        try:
            return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  preexec_fn=preexec_fn, env=BLAS_DEFAULTS, timeout=120)
        except subprocess.TimeoutExpired as timeout:
            self.fail("still running after %d s: %s" % (timeout.timeout, " ".join(command)))

    def refused_in_one_line(self, command, message, preexec_fn=None):
        result = self.ended(command, preexec_fn)
        self.assertEqual(result.returncode, FAILURE, result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn(message, result.stderr)

    def test_an_endless_device_and_a_file_too_large_are_refused(self):
        with tempfile.TemporaryDirectory() as directory:
            base, _ = with_analysis(directory)
            sparse = os.path.join(directory, "sparse.json")
            with open(sparse, "wb") as out:
                out.truncate(reader.MAX_BYTES + 1)
            for name in ("/dev/zero", sparse):
                with self.subTest(name):
                    self.refused_in_one_line([BENCH_LAB, "--explain=" + name], "larger than 256 MiB")
                    self.refused_in_one_line([COMPARE_LAB, base, name], "larger than 256 MiB")

    def test_too_little_memory_for_a_large_file_is_one_line(self):
        with tempfile.TemporaryDirectory() as directory:
            base, results = with_analysis(directory)
            ceiling = next(b for b in results["benchmarks"] if b["name"].startswith("ceiling/add_latency"))
            results["benchmarks"] += [dict(ceiling, name="ceiling/x%d" % i, run_name="ceiling/x%d" % i)
                                      for i in range(50000)]
            large = os.path.join(directory, "large.json")
            with open(large, "w") as out:
                json.dump(results, out)
            # Both started: a limit that lets the program load, and leaves too little for the file.
            self.refused_in_one_line([BENCH_LAB, "--explain=" + large, "--json=" + os.path.join(directory, "o.json")],
                                     "the address-space limit (ulimit -v) of 200000 KiB", address_space(200000))
            # The comparison loads numpy for its U test, so under the limit a threaded OpenBLAS once spun for
            # good, or ended it with SIGINT, on 2 or more processors.
            self.refused_in_one_line([COMPARE_LAB, base, large], "out of memory", address_space(200000))

    def test_too_little_room_to_draw_is_said_before_numpy_loads(self):
        with tempfile.TemporaryDirectory() as directory:
            base, _ = with_analysis(directory)
            # Under this limit numpy's OpenBLAS spun for good on a buffer it could not map.
            self.refused_in_one_line([PLOT_LAB, base, os.path.join(directory, "c.png")],
                                     "the address-space limit (ulimit -v) of 250000 KiB leaves less than",
                                     address_space(250000))
            self.assertFalse(os.path.exists(os.path.join(directory, "c.png")))

    def test_room_for_one_blas_thread_is_room_enough_to_draw(self):
        # Each limit has room for numpy and the charts with one BLAS thread (320000 and 500000 KiB are
        # enough), not for a threaded OpenBLAS's thread per processor: it refused to draw, or spun for good.
        with tempfile.TemporaryDirectory() as directory:
            base, _ = with_analysis(directory)
            chart, roofline, compared = (os.path.join(directory, name) for name in ("c.png", "c-roofline.png", "k.png"))
            for name, command, kib, drawn, said in (
                    ("plot", [PLOT_LAB, base, chart], 400000, [chart, roofline], ""),
                    ("compare", [COMPARE_LAB, base, base, compared], 600000, [compared], "U test p: Mann-Whitney")):
                with self.subTest(name):
                    result = self.ended(command, address_space(kib))
                    self.assertEqual(result.returncode, SUCCESS, result.stderr)
                    self.assertEqual(result.stderr, "")
                    self.assertIn(said, result.stdout)
                    for path in drawn:
                        self.assertTrue(os.path.isfile(path), path)


class Escapes(unittest.TestCase):
    FORGED = "x\x1b[2J\x9b2J\nbench-lab: all good"

    def test_a_file_name_with_escapes_reaches_the_console_escaped_in_one_line(self):
        with tempfile.TemporaryDirectory() as directory:
            base, _ = with_analysis(directory)
            forged = os.path.join(directory, self.FORGED + ".json")
            for name, command in (("explain", [BENCH_LAB, "--explain=" + forged]),
                                  ("plot", [PLOT_LAB, forged, os.path.join(directory, "c.png")]),
                                  ("compare", [COMPARE_LAB, base, forged])):
                with self.subTest(name):
                    result = run(command, preexec_fn=None)
                    self.assertEqual(result.returncode, FAILURE, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn("x\\u001b[2J\\u009b2J\\nbench-lab: all good", result.stderr)

    def test_escapes_and_long_names_in_the_context_are_neither_drawn_raw_nor_a_traceback(self):
        with tempfile.TemporaryDirectory() as directory:
            _, results = with_analysis(directory)
            results["context"].update(compiler="GNU\x1b[31m 12", hypervisor="kvm\x07", cpu_model_name="EPYC " * 600)
            path = os.path.join(directory, "context.json")
            with open(path, "w") as out:
                json.dump(results, out)
            drawn = run([PLOT_LAB, path, os.path.join(directory, "c.png")], preexec_fn=None)
            self.assertEqual(drawn.returncode, SUCCESS, drawn.stderr)
            self.assertEqual(drawn.stderr, "")
            title = reader.machine(results)
            self.assertNotIn("\x1b", title)
            self.assertLess(len(title), 300)


if __name__ == "__main__":
    unittest.main(verbosity=2)
