#!/usr/bin/python3
"""bench-lab as a process, and its scripts: a quick run's JSON holds every
benchmark, counter and analysis figure in either order, its summary is what
--explain gives from its file, the chart and the comparison are drawn, and
nothing leaves a half-written file behind when it cannot write. The analysis
itself is unit-tested (analysis_test.cpp).

Paths come from the environment: BENCH_LAB, PLOT_LAB, COMPARE_LAB, FIXTURES,
and the names of plainbits' paths built in, comma-separated, in BUILT_PATHS;
the lab's package (benchlab) reads the files, from the path PYTHONPATH gives."""
import json
import os
import pty
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from benchlab import reader
from benchlab.exit_status import FAILURE, REFUSED_CALL, SIGNAL, SUCCESS

BENCH_LAB = os.environ["BENCH_LAB"]
PLOT_LAB = os.environ["PLOT_LAB"]
COMPARE_LAB = os.environ["COMPARE_LAB"]
FIXTURES = os.environ["FIXTURES"]
FIXTURE = os.path.join(FIXTURES, "analysis-small.json")
SUMMARY_COLUMNS = 100


def least_busy_core():
    """The core of this process's affinity mask that was idle the most over a
    short sample of /proc/stat, so that a busy process elsewhere on the machine
    (on its last core, say) does not share the core the lab's runs measure on."""
    def idle_ticks():
        ticks = {}
        with open("/proc/stat") as stat:
            for line in stat:
                name, *fields = line.split()
                if name.startswith("cpu") and name[3:].isdigit():
                    ticks[int(name[3:])] = int(fields[3]) + int(fields[4])  # idle and iowait
        return ticks
    before = idle_ticks()
    time.sleep(0.5)
    after = idle_ticks()
    return max(sorted(os.sched_getaffinity(0)), key=lambda core: after.get(core, 0) - before.get(core, 0))


CORE = least_busy_core()
print("lab tests: bench-lab runs on core %d, the least busy of this process's cores" % CORE, file=sys.stderr)


def on_the_core():
    os.sched_setaffinity(0, {CORE})


def summary_of(stdout):
    """The summary at the end of a run's console output."""
    return stdout[stdout.index("bench-lab on "):]


def run(command, preexec_fn=on_the_core, environment=None):
    """The command's result; `environment`: variables added to this process's."""
    if command[0] in (PLOT_LAB, COMPARE_LAB):
        command = [sys.executable] + command
    env = dict(os.environ, **environment) if environment else None
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600,
                          preexec_fn=preexec_fn, env=env)


def file_limit(size):
    """Files of the child may not grow past `size` bytes."""
    def limit():
        on_the_core()
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


def files_in(directory):
    return sorted(os.listdir(directory))


class QuickRun(unittest.TestCase):
    ORDER = []  # the lab's own

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.results_path = os.path.join(cls.directory.name, "results.json")
        cls.result = run([BENCH_LAB, "--quick", "--json=" + cls.results_path] + cls.ORDER)
        cls.results = reader.load(cls.results_path)  # no bare NaN, whatever the counters
        cls.runs = {reader.benchmark_name(entry["run_name"]): entry for entry in cls.results["benchmarks"]}
        cls.analysis = cls.results["analysis"]

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def test_exits_zero_with_a_progress_line_per_benchmark_then_the_summary(self):
        self.assertEqual(self.result.returncode, SUCCESS, self.result.stderr)
        lines = self.result.stdout.splitlines()
        progress = [line for line in lines if line.startswith("[")]
        self.assertEqual(len(progress), len(self.runs))
        total = len(self.runs)
        for index, line in enumerate(progress, 1):
            self.assertRegex(line, r"^\[ *%d/%d\] \S+ +best " % (index, total))
        for line in lines:
            self.assertLessEqual(len(line), SUMMARY_COLUMNS, line)
        summary = summary_of(self.result.stdout)
        for block in self.analysis["blocks"]:
            self.assertRegex(summary, r"(?m)^%s +\d" % block)

    def test_every_block_of_the_analysis_has_its_figures(self):
        self.assertEqual(self.analysis["missing_ceilings"], [])
        kernels = {name[len("kernel/"):] for name in self.runs if name.startswith("kernel/")}
        self.assertEqual(set(self.analysis["blocks"]), kernels)
        for name, block in self.analysis["blocks"].items():
            self.assertEqual(self.runs["kernel/" + name]["GFLOPS"] > 0, True, name)
            for kind in ("kernel", "schedule"):
                if kind in block:
                    figure = block[kind]
                    for key in ("best_s", "bound_s", "fraction"):
                        self.assertGreater(figure[key], 0, (name, kind, key))
                    self.assertIn(figure["binds"], ("latency", "throughput", "bandwidth", "vector throughput",
                                                    "copy"), name)
                    self.assertIn(figure["above_ceiling"], (0, 1))
            if "schedule" in block:
                self.assertEqual(block["schedule"]["same_bits"], 1, name)
                self.assertGreater(block["schedule"]["speedup"], 0, name)
            if "openblas" in block:
                self.assertGreater(block["openblas"]["speedup"], 0, name)
                self.assertLess(block["openblas"]["rel_diff"], 1e-10, name)
                self.assertGreater(block["openblas"]["fraction"], 0, name)  # against its own bound
                self.assertIn(block["openblas"]["ceiling_drifted"], (0, 1))
        # D's chains overlapped, where its arithmetic binds it; a machine whose
        # memory is slower there binds it by bandwidth, and no chains model
        # is named (a bound that does not bind).
        d_kernel = self.analysis["blocks"]["D"]["kernel"]
        if d_kernel["binds"] in ("bandwidth", "copy"):
            self.assertNotIn("chains", d_kernel)
        else:
            self.assertIn("chains", d_kernel, "D's chains, overlapped")
        self.assertEqual(self.analysis["model"], "bench-lab analysis 6")

    def test_the_benchmarks_only_measure(self):
        for name, entry in self.runs.items():
            for derived in ("fraction", "speedup", "bound_s", "compute_bound_s", "ceiling_disturbed", "ceiling_drifted"):
                self.assertNotIn(derived, entry, name)

    def test_rates_use_bench_units(self):
        # GFLOPS is the nominal count over the time, in 2^30 per second.
        entry = self.runs["kernel/A"]
        self.assertEqual(entry["time_unit"], "ns")
        seconds = entry["real_time"] * 1e-9
        self.assertAlmostEqual(entry["GFLOPS"], 2800000 / seconds / 2**30, delta=entry["GFLOPS"] * 1e-6)
        self.assertAlmostEqual(entry["GiByte/s"], 8 * entry["GFLOPS"], delta=entry["GFLOPS"] * 1e-6)

    def test_explain_gives_the_runs_summary_exactly(self):
        explained = run([BENCH_LAB, "--explain=" + self.results_path])
        self.assertEqual(explained.returncode, SUCCESS, explained.stderr)
        self.assertEqual(explained.stdout, summary_of(self.result.stdout))
        self.assertEqual(files_in(self.directory.name), ["results.json"])

    def test_every_result_says_whether_it_was_disturbed_and_when_it_started(self):
        for name, entry in self.runs.items():
            for counter in ("preempted", "steal_s", "off_cpu_s", "started_s"):
                self.assertGreaterEqual(entry[counter], 0, (name, counter))
            self.assertIn(entry["disturbed"], (0, 1), name)
        self.assertRegex(self.result.stdout, r"bench-lab: \d+ of %d runs were disturbed" % len(self.runs))

    def test_context_says_how_the_kernels_were_built_and_ran(self):
        context = self.results["context"]
        self.assertRegex(context["compiler"], r"^(GNU|Clang) \d+")
        for flags in (context["kernel_flags"], context["schedule_flags"]):
            self.assertIn("-ffp-contract=off", flags)
            self.assertIn("-falign-loops=64", flags)
        self.assertIn("pinned_to_cpu", context)
        self.assertEqual(context["run_order"], "interleaved" if self.ORDER else "as registered")
        self.assertIn(self.results["context"]["schedule_path"], os.environ["BUILT_PATHS"].split(","))

    def test_context_names_the_machine_and_its_clock(self):
        context = self.results["context"]
        with open("/proc/cpuinfo") as cpuinfo:
            fields = dict(line.split(":", 1) for line in cpuinfo.read().split("\n\n")[0].splitlines() if ":" in line)
        fields = {key.strip(): value.strip() for key, value in fields.items()}
        if "model name" in fields:
            self.assertEqual(context["cpu_model_name"], fields["model name"])
        self.assertEqual(context["kernel_release"], os.uname().release)
        for key in ("os_release", "hypervisor", "core_smt_siblings", "core_frequency_governor", "core_boost",
                    "cpu_microcode", "benchmark_version"):
            self.assertTrue(context[key], key)  # a value, or "unavailable"
        # The clock from its own probe's fastest repetition, which a loaded
        # machine may slow: held to that repetition, not to a range of GHz.
        clock = min(iterations(self.results, "ceiling/core_clock"), key=lambda entry: entry["real_time"])
        self.assertAlmostEqual(self.analysis["core_clock"]["hz"] * clock["s_per_step"], 1.0, delta=1e-9)
        latency = self.analysis["ceilings"]["ceiling/add_latency"]
        self.assertAlmostEqual(latency["cycles_per_step"], latency["s_per_step"] / clock["s_per_step"],
                               delta=1e-9 * latency["cycles_per_step"])

    def test_its_ceilings_are_rough_and_claim_no_model_error(self):
        # one repetition each: too few to tell a model error from noise
        for name, ceiling in self.analysis["ceilings"].items():
            self.assertEqual(ceiling["rough"], 1, name)
        self.assertEqual(self.analysis["above_ceiling"], [])
        summary = summary_of(self.result.stdout)
        self.assertNotIn("above its ceiling (!)", summary)
        self.assertNotRegex(summary, r"\d !")
        self.assertEqual(summary.count("the ceilings are rough (fewer than 3 repetitions"), 1, summary)

    def test_context_says_which_kernels_openblas_ran(self):
        context = self.results["context"]
        self.assertTrue(context["openblas_corename"], context)
        self.assertIn("OpenBLAS", context["openblas_config"])
        summary = " ".join(summary_of(self.result.stdout).split())
        for variable in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"):
            self.assertEqual(context["env_" + variable], os.environ.get(variable, "(unset)"))
            if variable in os.environ:  # the summary says the environment chose the kernels
                self.assertIn("%s=%s" % (variable, os.environ[variable]), summary)

    def test_read_probes_at_their_sizes(self):
        reads = [name for name in self.runs if name.startswith("ceiling/read/")]
        self.assertIn("ceiling/read/memory", reads)
        block_probes = {block["facts"]["read_probe"] for block in self.analysis["blocks"].values()}
        for name in reads:
            self.assertTrue(re.match(r"^ceiling/read/(L1d|L2|L3|memory)$", name) or name in block_probes, name)
            self.assertIn(self.runs[name]["streams"], (1, 2, 4, 6, 8), name)
        # half of each level, the shared L3 at most eight times the L2, memory four times the last level
        sizes = {}
        for cache in self.results["context"]["caches"]:
            if cache["level"] > 1 or cache["type"] == "Data":
                sizes[cache["level"]] = cache["size"]
        l1d, l2, l3 = (sizes.get(level, 0) for level in (1, 2, 3))
        expected = {"L1d": l1d // 2, "L2": l2 // 2, "L3": min(l3 // 2, 8 * l2) if l2 else l3 // 2,
                    "memory": 4 * max(l1d, l2, l3, 1 << 20)}
        for level, size in expected.items():
            if size:
                self.assertEqual(self.runs["ceiling/read/" + level]["working_set_bytes"], size, level)
        # each block's own working set, as the analysis's table of blocks says
        for name, block in self.analysis["blocks"].items():
            probe = block["facts"]["read_probe"]
            self.assertEqual(self.runs[probe]["working_set_bytes"], block["facts"]["working_set_bytes"], name)

    def test_sweeps_span_from_4_kib_to_four_times_the_last_cache(self):
        last_level = max(cache["size"] for cache in self.results["context"]["caches"])
        families = {point["family"] for point in self.analysis["sweep"].values()}
        self.assertEqual(len(families), 4, families)
        for family in families:
            sizes = sorted(point["working_set_bytes"] for point in self.analysis["sweep"].values()
                           if point["family"] == family)
            self.assertEqual(sizes[0], 4096, family)
            self.assertGreaterEqual(sizes[-1], 4 * last_level, family)

    def test_leaves_only_the_results_file(self):
        self.assertEqual(files_in(self.directory.name), ["results.json"])

    def test_compared_with_itself_every_benchmark_has_ratio_one(self):
        result = run([COMPARE_LAB, self.results_path, self.results_path])
        self.assertEqual(result.returncode, SUCCESS, result.stderr)
        for name in self.runs:
            self.assertRegex(result.stdout, r"(?m)^%s +\S+ \S+ +\S+ \S+ +1\.000 " % re.escape(name))
        self.assertNotIn("only in", result.stdout)
        for block in self.analysis["blocks"]:
            self.assertRegex(result.stdout, r"(?m)^%s +\S+(?: [dumc~!r]+)? -> \S+" % block)  # a fraction, its marks

    def test_its_results_draw_a_chart_and_a_roofline(self):
        chart = os.path.join(self.directory.name, "chart.png")
        result = run([PLOT_LAB, self.results_path, chart])
        self.assertEqual(result.returncode, SUCCESS, result.stderr)
        for path in (chart, os.path.join(self.directory.name, "chart-roofline.png")):
            assert_sane_png(self, path)
            os.unlink(path)


class QuickRunInterleaved(QuickRun):
    """The same with the repetitions in random order: every figure is still filled."""
    ORDER = ["--benchmark_enable_random_interleaving=true"]

def iterations(results, prefix):
    return [entry for entry in results["benchmarks"]
            if entry["run_type"] == "iteration" and entry["run_name"].startswith(prefix)]


UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def png_size(path):
    """A PNG's width and height, from its header."""
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG" % path)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def assert_sane_png(test, path, max_height=2500):
    """A PNG that a screen shows whole: no wider than it reads, no taller than max_height, not empty."""
    width, height = png_size(path)
    test.assertTrue(800 <= width <= 2000 and 200 <= height <= max_height, "%s is %d x %d" % (path, width, height))
    test.assertGreater(os.path.getsize(path), 10000, path)
MIN_STEAL_TICKS = 2  # steal is counted in clock ticks; one tick alone flags nothing


def should_be_disturbed(entry, share):
    """The flag's rule, from the run's own counters and the share of its wall
    time that the analysis says it allows; None where the run lies too close to
    that threshold for its wall time, read from its real time, to decide it."""
    wall_s = entry["real_time"] * UNIT_SECONDS[entry["time_unit"]] * entry["iterations"]
    steal_ticks = round(entry["steal_s"] * os.sysconf("SC_CLK_TCK"))
    shares = [entry["off_cpu_s"] / wall_s]
    if steal_ticks >= MIN_STEAL_TICKS:
        shares.append(entry["steal_s"] / wall_s)
    if any(0.8 * share < found < 1.2 * share for found in shares):
        return None
    return max(shares) > share


class Disturbance(unittest.TestCase):
    """A short run on one core, alone and beside a busy process pinned to the same core."""
    FILTER = "--benchmark_filter=ceiling/add_latency|ceiling/read/|kernel/A/|schedule/D"

    def run_on_core(self, with_competitor):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            busy = subprocess.Popen([sys.executable, "-c", "while True: pass"], preexec_fn=on_the_core) \
                if with_competitor else None
            try:
                result = run([BENCH_LAB, "--json=" + path, self.FILTER, "--benchmark_repetitions=3",
                              "--benchmark_min_time=0.05"])
            finally:
                if busy:
                    busy.kill()
                    busy.wait()
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            results = reader.load(path)
        self.assertEqual(results["context"]["pinned_to_cpu"], str(CORE))
        return result, results

    def assert_flags_follow_the_counters(self, result, results):
        runs = iterations(results, "")
        share = results["analysis"]["thresholds"]["disturbed_share"]
        for entry in runs:
            expected = should_be_disturbed(entry, share)
            if expected is not None:
                self.assertEqual(entry["disturbed"], int(expected), entry)
        disturbed = sum(entry["disturbed"] == 1 for entry in runs)
        self.assertIn("bench-lab: %d of %d runs were disturbed" % (disturbed, len(runs)), result.stdout)
        return disturbed

    def test_a_competitor_on_the_same_core_shows(self):
        result, results = self.run_on_core(with_competitor=True)
        runs = iterations(results, "")
        for entry in runs:
            self.assertGreater(entry["preempted"], 0, entry["run_name"])
            self.assertGreater(entry["off_cpu_s"], 0, entry["run_name"])
        disturbed = self.assert_flags_follow_the_counters(result, results)
        self.assertGreaterEqual(disturbed, 2 * len(runs) / 3)
        self.assertIn("quieter machine", result.stdout)

    def test_flags_follow_the_counters_and_ceilings_come_from_the_fastest_repetition(self):
        # However busy the machine is, the flags agree with the counters, and a
        # kernel's bound is its ceiling's fastest repetition.
        result, results = self.run_on_core(with_competitor=False)
        self.assert_flags_follow_the_counters(result, results)
        fastest = min(iterations(results, "ceiling/add_latency"), key=lambda entry: entry["real_time"])
        kernel = results["analysis"]["blocks"]["A"]["kernel"]
        self.assertAlmostEqual(kernel["compute_bound_s"], 1400000 * fastest["s_per_step"],
                               delta=1e-9 * kernel["compute_bound_s"])


class ResultsThatCannotBeWritten(unittest.TestCase):
    def test_missing_directory_fails_before_measuring(self):
        result = run([BENCH_LAB, "--quick", "--json=/nonexistent/results.json"])
        self.assertEqual(result.returncode, FAILURE)
        self.assertIn("bench-lab: the results could not be written to /nonexistent/results.json: "
                      "No such file or directory", result.stderr)
        self.assertNotIn("ceiling/", result.stdout)

    def test_full_device_fails(self):
        result = run([BENCH_LAB, "--quick", "--json=/dev/full", "--benchmark_filter=ceiling/add_latency"])
        self.assertEqual(result.returncode, FAILURE)
        self.assertIn("bench-lab: the results could not be written to /dev/full: No space left on device",
                      result.stderr)

    def test_a_write_past_the_file_size_limit_keeps_the_previous_results(self):
        # 1000 bytes is found too small at start; 19000 passes that check (16 benchmarks take at
        # least 18432 bytes) and is met by the write at the end, named there, not a signal.
        for size, message in ((1000, "the file-size limit (ulimit -f) of 1000 bytes is below"),
                              (19000, "could not be written to RESULTS: the file-size limit (ulimit -f) is too low")):
            with self.subTest(size), tempfile.TemporaryDirectory() as directory:
                self.check_previous_results_kept(directory, file_limit(size), message)

    def check_previous_results_kept(self, directory, limit, message):
        path = os.path.join(directory, "results.json")
        with open(path, "w") as old:
            old.write("previous")
        result = run([BENCH_LAB, "--quick", "--json=" + path, "--benchmark_filter=ceiling/"], preexec_fn=limit)
        self.assertEqual(result.returncode, FAILURE, result.stderr)
        self.assertIn(message.replace("RESULTS", path), result.stderr)
        with open(path) as old:
            self.assertEqual(old.read(), "previous")
        self.assertEqual(files_in(directory), ["results.json"])


def closed_output():
    on_the_core()
    os.close(1)


def closed_error():
    on_the_core()
    os.close(2)


def output_to_dev_full():
    on_the_core()
    full = os.open("/dev/full", os.O_WRONLY)
    os.dup2(full, 1)
    os.close(full)


def memory_limit(kib):
    def limit():
        on_the_core()
        resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
    return limit


OLD_RESULTS = '{"previous": "results"}\n'
ONE = "--benchmark_filter=ceiling/add_latency"


class RefusedInput(unittest.TestCase):
    """Each case: the command, the exit status, a message, and what becomes of an
    existing results file: "kept" byte for byte, or "replaced" by strict JSON."""
    CASES = [
        # name, flags after bench-lab (RESULTS: the results path), child setup, status, message, old file
        ("stdout_closed_with_json", ["--quick", ONE, "--json=RESULTS"], closed_output, SUCCESS, "", "replaced"),
        ("stderr_closed_with_json", ["--quick", ONE, "--json=RESULTS"], closed_error, SUCCESS, "", "replaced"),
        ("stdout_closed_no_json", ["--quick", ONE], closed_output, FAILURE, "standard output is closed", "kept"),
        ("stdout_full_no_json", ["--quick", ONE], output_to_dev_full, FAILURE,
         "could not be written to standard output: No space left on device", "kept"),
        ("filter_matches_nothing", ["--quick", "--benchmark_filter=nothing", "--json=RESULTS"], None, FAILURE,
         "no benchmark was measured", "kept"),
        ("filter_invalid", ["--quick", "--benchmark_filter=(", "--json=RESULTS"], None, FAILURE,
         "no benchmark was measured", "kept"),
        ("list_tests", ["--benchmark_list_tests=true", "--json=RESULTS"], None, FAILURE,
         "--benchmark_list_tests lists the benchmarks and measures none", "kept"),
        ("list_tests_to_a_full_disk", ["--benchmark_list_tests=true"], output_to_dev_full, FAILURE,
         "the list could not be written to standard output: ", "kept"),  # ENOSPC, or EIO (Debian 13)
        ("help_to_a_full_disk", ["--help"], output_to_dev_full, FAILURE,
         "the help could not be written to standard output: No space left on device", "kept"),
        ("json_empty", ["--quick", ONE, "--json="], None, REFUSED_CALL, "--json= names no file", "kept"),
        ("zero_repetitions", ["--benchmark_repetitions=0", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_repetitions=0: the number of repetitions must be", "kept"),
        ("negative_repetitions", ["--benchmark_repetitions=-3", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_repetitions=-3: the number of repetitions must be", "kept"),
        ("min_time_below_the_clock", ["--benchmark_min_time=1e-9", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_min_time=1e-9: the minimum time must be", "kept"),
        ("min_time_short", [ONE, "--benchmark_min_time=0.0001", "--benchmark_repetitions=1", "--json=RESULTS"],
         None, SUCCESS, "are distorted", "replaced"),
        ("csv_format", ["--quick", ONE, "--benchmark_format=csv", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_format=csv: the console shows progress and the summary", "kept"),
        ("explain_with_other_flags", ["--explain=RESULTS", "--quick"], None, REFUSED_CALL, "takes no other flag", "kept"),
        ("explain_no_file", ["--explain=RESULTS.missing"], None, FAILURE, "No such file or directory", "kept"),
        ("explain_not_lab_results", ["--explain=RESULTS"], None, FAILURE,
         "not a bench-lab results file: it has no \"context\" object", "kept"),
        ("filter_nested_deeply", ["--benchmark_filter=" + "(" * 20000 + "x" + ")" * 20000, "--json=RESULTS"], None,
         REFUSED_CALL, "--benchmark_filter: a pattern of 40001 characters", "kept"),
        ("schedule_path_unknown", ["--quick", ONE, "--schedule_path=vax", "--json=RESULTS"], None, REFUSED_CALL,
         "--schedule_path=vax: not a path that this processor runs; it runs ", "kept"),
        ("out_of_memory", ["--quick", "--benchmark_filter=kernel/|ceiling/add", "--json=RESULTS"],
         memory_limit(60000), FAILURE, "out of memory in kernel/", "replaced"),
        # Google Benchmark's own flags: refused where the library would refuse them, its file written by the lab
        ("time_unit_invalid", [ONE, "--benchmark_time_unit=weeks", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_time_unit=weeks: the time unit is one of", "kept"),
        ("out_format_xml", [ONE, "--benchmark_out_format=xml", "--json=RESULTS"], None, REFUSED_CALL,
         "--benchmark_out_format=xml: the output format is one of", "kept"),
        ("out_format_csv", [ONE, "--benchmark_out_format=csv", "--benchmark_out=RESULTS"], None, REFUSED_CALL,
         "writes its results as JSON only", "kept"),
        ("benchmark_out_is_the_labs_file", ["--quick", ONE, "--benchmark_out=RESULTS"], None, SUCCESS, "", "replaced"),
        ("benchmark_out_beside_json_matching_nothing",
         ["--quick", "--benchmark_filter=nothing", "--json=RESULTS", "--benchmark_out=RESULTS"], None, FAILURE,
         "was left as it was", "kept"),
        ("two_results_files", ["--quick", ONE, "--json=RESULTS", "--benchmark_out=RESULTS.other"], None, REFUSED_CALL,
         "name two results files", "kept"),
        # paths found wrong before anything is measured
        ("name_too_long", ["--quick", ONE, "--json=RESULTS" + "x" * 300], None, FAILURE, "File name too long", "kept"),
        ("a_directory", ["--quick", ONE, "--json=DIRECTORY"], None, FAILURE, "Is a directory", "kept"),
    ]
    # Google Benchmark takes its flags from the environment too.
    ENVIRONMENT_CASES = [
        ("time_unit", {"BENCHMARK_TIME_UNIT": "weeks"}, [ONE, "--json=RESULTS"], REFUSED_CALL,
         "--benchmark_time_unit=weeks (from the environment): the time unit is one of", "kept"),
        ("format", {"BENCHMARK_FORMAT": "json"}, [ONE, "--json=RESULTS"], REFUSED_CALL, "(from the environment)", "kept"),
        ("out", {"BENCHMARK_OUT": "RESULTS"}, ["--quick", ONE], SUCCESS, "", "replaced"),
        ("aggregates_only", {"BENCHMARK_REPORT_AGGREGATES_ONLY": "true", "BENCHMARK_DISPLAY_AGGREGATES_ONLY": "true"},
         [ONE, "--benchmark_repetitions=2", "--benchmark_min_time=0.01", "--json=RESULTS"], SUCCESS, "", "replaced"),
    ]

    def check(self, name, flags, setup, status, message, old, environment=None):
        with self.subTest(name), tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            with open(path, "w") as out:
                out.write(OLD_RESULTS)

            def placed(text):
                return text.replace("RESULTS", path).replace("DIRECTORY", directory)
            result = run([BENCH_LAB] + [placed(flag) for flag in flags], preexec_fn=setup or on_the_core,
                         environment={key: placed(value) for key, value in (environment or {}).items()})
            self.assertEqual(result.returncode, status, result.stderr)
            self.assertIn(message, result.stderr)
            if old == "kept":
                with open(path) as kept:
                    self.assertEqual(kept.read(), OLD_RESULTS)
            else:
                results = reader.load(path)
                self.assertTrue(results["benchmarks"], name)
                self.assertIn("analysis", results)
                if "--benchmark_repetitions=2" in flags:
                    self.assertEqual(len(iterations(results, "ceiling/add_latency")), 2)
            self.assertEqual(files_in(directory), ["results.json"])

    def test_each_case(self):
        for case in self.CASES:
            self.check(*case)

    def test_each_case_of_the_environment(self):
        for name, environment, flags, status, message, old in self.ENVIRONMENT_CASES:
            self.check(name, flags, None, status, message, old, environment)

    def test_a_context_value_with_control_characters_is_strict_json(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            result = subprocess.run([BENCH_LAB, "--quick", ONE, "--json=" + path,
                                     b"--benchmark_context=note=a\x01b\x1b[31mc\xffd"], stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, timeout=600, preexec_fn=on_the_core)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertEqual(reader.load(path)["context"]["note"], "a\x01b\x1b[31mc\ufffdd")
            explained = run([BENCH_LAB, "--explain=" + path])
            self.assertEqual(explained.returncode, SUCCESS, explained.stderr)

    def test_a_loop_of_links_is_found_before_the_run(self):
        with tempfile.TemporaryDirectory() as directory:
            os.symlink("b.json", os.path.join(directory, "a.json"))
            os.symlink("a.json", os.path.join(directory, "b.json"))
            result = run([BENCH_LAB, "--quick", ONE, "--json=" + os.path.join(directory, "a.json")])
            self.assertEqual(result.returncode, FAILURE)
            self.assertIn("Too many levels of symbolic links", result.stderr)
            self.assertNotIn("best", result.stdout)
            self.assertEqual(files_in(directory), ["a.json", "b.json"])


class OutputsAndSignals(unittest.TestCase):
    """Where the results and the console go when a reader leaves, another run holds the file,
    memory runs out or a signal comes: what is kept, and what is said."""

    def test_a_progress_line_on_a_terminal_and_nowhere_else(self):
        command = [BENCH_LAB, "--quick", "--benchmark_filter=ceiling/add_latency|kernel/A/|kernel/5A/",
                   "--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true"]
        try:
            terminal, side = pty.openpty()
        except OSError as no_terminal:  # a root without /dev/pts (a fresh debootstrap one)
            self.skipTest("no terminal can be opened here: %s" % no_terminal)
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=side, preexec_fn=on_the_core)
        os.close(side)
        shown = b""
        while True:
            try:
                chunk = os.read(terminal, 4096)
            except OSError:  # the child closed its side
                break
            if not chunk:
                break
            shown += chunk
        os.close(terminal)
        console = child.stdout.read().decode()
        self.assertEqual(child.wait(timeout=60), SUCCESS)
        counts = [int(done) for done in re.findall(rb"\rbench-lab: (\d+) of 9 repetitions, \d+:\d\d elapsed", shown)]
        self.assertEqual(counts[0], 0)
        self.assertEqual(counts[-1], 9, "every repetition counted once, interleaved or not")
        self.assertEqual(counts, sorted(counts))
        self.assertTrue(shown.endswith(b"\r\x1b[K"), "the line cleared at the end")
        # the progress line's own words, not the summary's (a rough ceiling's
        # note says "fewer than 3 repetitions, or ..." on a loaded machine)
        progress = r"bench-lab: \d+ of \d+ repetitions, \d+:\d\d elapsed"
        self.assertNotRegex(console, progress)  # the console, a pipe here
        piped = run(command)
        self.assertEqual(piped.returncode, SUCCESS, piped.stderr)
        self.assertNotRegex(piped.stderr + piped.stdout, progress)

    def test_a_reader_that_goes_away_costs_the_console_only(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            child = subprocess.Popen([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/add|ceiling/copy|kernel/A",
                                      "--json=" + path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=on_the_core)
            child.stdout.readline()
            child.stdout.close()  # as `| head -1` does
            _, stderr = child.communicate(timeout=120)
            self.assertEqual(child.returncode, FAILURE, stderr)
            self.assertIn(b"the console output was lost (Broken pipe); the results are in " + path.encode(), stderr)
            self.assertIn("A", reader.load(path)["analysis"]["blocks"])
            self.assertEqual(files_in(directory), ["results.json"])
        # without a results file nothing could be kept: the run stops at once
        child = subprocess.Popen([BENCH_LAB, "--quick"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 preexec_fn=on_the_core)
        child.stdout.readline()
        child.stdout.close()
        started = time.monotonic()
        _, stderr = child.communicate(timeout=120)
        self.assertEqual(child.returncode, FAILURE, stderr)
        self.assertIn(b"could not be written to standard output: Broken pipe; the run stops", stderr)
        self.assertLess(time.monotonic() - started, 20)

    def test_results_to_standard_output_are_written_there_never_renamed_over(self):
        with tempfile.TemporaryDirectory() as directory:
            log = os.path.join(directory, "log")
            with open(log, "w") as out:
                out.write("earlier lines\n")
            with open(log, "a") as appended:  # `>> log`
                result = subprocess.run([BENCH_LAB, "--quick", ONE, "--json=/dev/stdout"], stdout=appended,
                                        stderr=subprocess.PIPE, text=True, timeout=600, preexec_fn=on_the_core)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            with open(log) as written:
                text = written.read()
            self.assertTrue(text.startswith("earlier lines\nbench-lab: measuring 1 benchmarks"), text[:200])
            self.assertLess(text.index("bench-lab on "), text.index('"analysis"'))
            self.assertEqual(files_in(directory), ["log"])
        piped = run([BENCH_LAB, "--quick", ONE, "--json=/dev/stdout"])
        self.assertEqual(piped.returncode, SUCCESS, piped.stderr)
        self.assertIn('"analysis"', piped.stdout)

    def test_a_second_run_for_the_same_file_refuses_before_measuring(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            with open(path, "w") as out:
                out.write(OLD_RESULTS)
            first = subprocess.Popen([BENCH_LAB, "--json=" + path], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, preexec_fn=on_the_core)
            try:
                first.stdout.readline()  # it holds the file
                second = run([BENCH_LAB, "--quick", ONE, "--json=" + path])
                self.assertEqual(second.returncode, FAILURE)
                self.assertIn("another bench-lab is writing it", second.stderr)
                self.assertNotIn("best", second.stdout)
            finally:
                first.send_signal(signal.SIGTERM)
                first.stdout.close()
                first.wait(timeout=60)
            with open(path) as kept:
                self.assertEqual(kept.read(), OLD_RESULTS)
            self.assertEqual(files_in(directory), ["results.json"])

    def test_out_of_memory_keeps_what_was_measured_marked_incomplete(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/add|kernel/", "--json=" + path],
                         preexec_fn=memory_limit(60000))
            self.assertEqual(result.returncode, FAILURE, result.stderr)
            results = reader.load(path)
            self.assertIn("out of memory in kernel/", results["context"]["incomplete"])
            measured = [reader.benchmark_name(entry["run_name"]) for entry in results["benchmarks"] if not entry.get("error_occurred")]
            self.assertIn("ceiling/add_latency", measured)

    def test_signals_remove_the_temporary_file_and_keep_the_old_results(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGALRM,
                              signal.SIGUSR1):
            status = SIGNAL + signal_number
            with self.subTest(signal_number), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "results.json")
                with open(path, "w") as out:
                    out.write(OLD_RESULTS)
                child = subprocess.Popen([BENCH_LAB, "--json=" + path], stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, preexec_fn=on_the_core)
                child.stdout.readline()  # the first console line: the temporary file exists
                self.assertEqual(len(files_in(directory)), 2)  # the results and the temporary file, its lock
                child.send_signal(signal_number)
                child.stdout.close()
                self.assertEqual(child.wait(timeout=60), status)
                self.assertEqual(files_in(directory), ["results.json"])
                with open(path) as kept:
                    self.assertEqual(kept.read(), OLD_RESULTS)

    def test_a_signal_ignored_at_start_stays_ignored(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")

            def as_nohup():
                on_the_core()
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
            child = subprocess.Popen([BENCH_LAB, "--json=" + path], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, preexec_fn=as_nohup)
            child.stdout.readline()
            child.send_signal(signal.SIGHUP)
            time.sleep(0.5)
            self.assertIsNone(child.poll(), "SIGHUP ended a run started under nohup")
            child.send_signal(signal.SIGTERM)
            child.stdout.close()
            self.assertEqual(child.wait(timeout=60), 143)
            self.assertEqual(files_in(directory), [])

    def test_an_existing_file_keeps_its_mode_and_a_link_is_followed(self):
        with tempfile.TemporaryDirectory() as directory, tempfile.TemporaryDirectory() as elsewhere:
            target = os.path.join(elsewhere, "results.json")
            with open(target, "w") as out:
                out.write(OLD_RESULTS)
            os.chmod(target, 0o600)
            link = os.path.join(directory, "link.json")
            os.symlink(target, link)
            result = run([BENCH_LAB, "--quick", ONE, "--json=" + link])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertTrue(os.path.islink(link))
            self.assertEqual(os.stat(target).st_mode & 0o777, 0o600)
            self.assertIn("ceiling/add_latency", [reader.benchmark_name(entry["run_name"]) for entry in reader.load(target)["benchmarks"]])
            self.assertEqual(files_in(elsewhere), ["results.json"])


class MachineReadings(unittest.TestCase):
    """The cache sizes and steal time, read from the core's own entries or said unreadable."""

    def test_unreadable_cache_sizes_and_steal_time_are_said_never_guessed(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/add|ceiling/read|kernel/A|sweep/A/4096$",
                          "--json=" + path],
                         environment={"BENCH_LAB_SYSFS_CPU": directory, "BENCH_LAB_PROC_STAT": "/nonexistent"})
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertIn("the cache sizes of this core cannot be read", result.stderr)
            results = reader.load(path)
            self.assertEqual(results["context"]["cache_sizes"], "unavailable")
            names = {reader.benchmark_name(entry["run_name"]) for entry in results["benchmarks"]}
            self.assertFalse(any(re.match(r"ceiling/read/(L1d|L2|L3|memory)$", name) for name in names), names)
            self.assertIn("ceiling/read/block_A", names)
            self.assertIn("fraction", results["analysis"]["blocks"]["A"]["kernel"])
            for point in results["analysis"]["sweep"].values():
                self.assertNotIn("fraction", point)
                self.assertIn("cache sizes are unavailable", point["why"])
            self.assertEqual(results["analysis"]["missing_ceilings"], [])
            for entry in results["benchmarks"]:
                if entry["run_type"] == "iteration":
                    self.assertIsNone(entry["steal_s"])
                    self.assertEqual(entry["steal_unavailable"], 1)
            self.assertIn("steal time: unavailable", result.stdout)
            self.assertIn("cache sizes: unavailable", result.stdout)

    def test_cache_sizes_are_read_from_the_cores_own_entries(self):
        with tempfile.TemporaryDirectory() as directory:
            for index, (level, kind, size) in enumerate((("1", "Data", "64K"), ("1", "Instruction", "64K"),
                                                         ("2", "Unified", "1024K"), ("3", "Unified", "8M"))):
                cache = os.path.join(directory, "cpu%d" % CORE, "cache", "index%d" % index)
                os.makedirs(cache)
                for field, value in (("level", level), ("type", kind), ("size", size)):
                    with open(os.path.join(cache, field), "w") as out:
                        out.write(value + "\n")
            path = os.path.join(directory, "results.json")
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/read/(L|m)", "--json=" + path],
                         environment={"BENCH_LAB_SYSFS_CPU": directory})
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            sizes = {reader.benchmark_name(entry["run_name"]): entry["working_set_bytes"] for entry in reader.load(path)["benchmarks"]}
            self.assertEqual(sizes, {"ceiling/read/L1d": 32 << 10, "ceiling/read/L2": 512 << 10,
                                     "ceiling/read/L3": 4 << 20, "ceiling/read/memory": 32 << 20})


class FlagsAndPaths(unittest.TestCase):
    """What the lab's own flags do: the repetitions the file keeps, the schedule path, --explain
    and --help."""

    def test_the_file_keeps_every_repetition_whatever_the_console_shows(self):
        for flag in ("--benchmark_display_aggregates_only=true", "--benchmark_report_aggregates_only=true"):
            with self.subTest(flag), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "results.json")
                result = run([BENCH_LAB, ONE, "--benchmark_repetitions=3", "--benchmark_min_time=0.01", flag,
                              "--json=" + path])
                self.assertEqual(result.returncode, SUCCESS, result.stderr)
                self.assertEqual(len(iterations(reader.load(path), "ceiling/add_latency")), 3)
                self.assertRegex(result.stdout, r"\[ *1/1\] ceiling/add_latency +best \S+ \S+ +of 3")
                self.assertRegex(result.stdout, r"bench-lab: \d+ of 3 runs were disturbed")

    def test_schedules_and_vector_ceilings_run_on_the_path_named(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            listed = run([BENCH_LAB, "--schedule_path=vax", ONE]).stderr
            baseline = listed.split("it runs ")[1].split(", ")[-1].strip()  # the last runnable: the baseline path
            self.assertEqual(baseline, os.environ["BUILT_PATHS"].split(",")[-1])
            result = run([BENCH_LAB, "--quick", "--schedule_path=" + baseline, "--json=" + path,
                          "--benchmark_filter=ceiling/vector|ceiling/copy|schedule/D"])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            results = reader.load(path)
            self.assertEqual(results["context"]["schedule_path"], baseline)
            lanes = 2  # the baseline's vectors, on every architecture
            vector = [entry for entry in results["benchmarks"] if entry["name"].startswith("ceiling/vector/mul")]
            self.assertEqual(vector[0]["lanes"], lanes)
            self.assertEqual(iterations(results, "schedule/D")[0]["same_bits"], 1)

    def test_a_full_runs_ceilings_are_rough_only_where_their_repetitions_say_so(self):
        full = os.path.join(FIXTURES, "..", "..", "docs", "results", "amd-epyc-zen3-kvm", "bench-lab.json")
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "explained.json")
            result = run([BENCH_LAB, "--explain=" + full, "--json=" + path])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            results = reader.load(path)
        settled = 0
        for name, ceiling in results["analysis"]["ceilings"].items():
            times = sorted(entry["real_time"] for entry in iterations(results, name + "/"))
            expected = len(times) < 3 or times[1] / times[0] - 1 > 0.05
            settled += not expected
            self.assertEqual(ceiling["rough"], int(expected), (name, times[:2]))
        self.assertGreater(settled, 0, "a full run settles ceilings")
        for figure in results["analysis"]["above_ceiling"]:
            self.assertEqual(results["analysis"]["ceilings"][figure["bound"]]["rough"], 0, figure)

    def test_a_run_without_ceilings_and_its_explain_judge_the_file_alike(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "times.json")
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=kernel/A/", "--json=" + path])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            explained = run([BENCH_LAB, "--explain=" + path])
            self.assertEqual(explained.returncode, SUCCESS, explained.stderr)
            self.assertEqual(explained.stdout, summary_of(result.stdout))
            self.assertEqual(explained.stdout.count("no ceilings were measured: times only, no fractions\n"), 1)
            for absent in ("ceilings, each from", "drift:", "missing ceilings"):
                self.assertNotIn(absent, explained.stdout)

    def test_explain_names_the_ceilings_a_file_lacks(self):
        with tempfile.TemporaryDirectory() as directory:
            with open(FIXTURE) as source:
                results = json.load(source)
            results["benchmarks"] = [entry for entry in results["benchmarks"]
                                     if not entry["run_name"].startswith("ceiling/copy/")]
            path = os.path.join(directory, "lacking.json")
            with open(path, "w") as out:
                json.dump(results, out)
            result = run([BENCH_LAB, "--explain=" + path])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)  # as the run that wrote it
            self.assertIn("missing ceilings, without which some figures have no bound: ceiling/copy", result.stdout)
            self.assertEqual(files_in(directory), ["lacking.json"])

    def test_explain_with_json_writes_the_file_with_its_analysis(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "analysed.json")
            result = run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + path])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            analysed = reader.load(path)
            self.assertAlmostEqual(analysed["analysis"]["blocks"]["A"]["kernel"]["fraction"], 1.4 / 1.5)
            self.assertEqual(len(analysed["benchmarks"]), len(reader.load(FIXTURE)["benchmarks"]))

    def test_help_names_the_labs_flags_before_google_benchmarks(self):
        result = run([BENCH_LAB, "--help"])
        self.assertEqual(result.returncode, SUCCESS, result.stderr)
        for flag in ("--json=FILE", "--explain=FILE", "--quick", "--schedule_path=NAME", "taskset"):
            self.assertIn(flag, result.stdout)
        self.assertLess(result.stdout.index("--json=FILE"), result.stdout.index("--benchmark_filter"))


class Compare(unittest.TestCase):
    """Two small runs from different machines: one has a benchmark the other lacks."""
    BASE = os.path.join(FIXTURES, "compare-base.json")
    NEW = os.path.join(FIXTURES, "compare-new.json")

    def test_ab_alternates_two_builds_round_by_round_in_one_sitting(self):
        with tempfile.TemporaryDirectory() as directory:
            result = run([sys.executable, "-m", "benchlab.ab", "--rounds=2", "--repetitions=1",
                          "--filter=^kernel/A/", "--core=%d" % CORE, "--out=" + directory, BENCH_LAB, BENCH_LAB])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertEqual(files_in(directory), ["base-1.json", "base-2.json", "new-1.json", "new-2.json"])
            started = {name: reader.load(os.path.join(directory, name))["context"]["date"]
                       for name in files_in(directory)}
            self.assertLessEqual(started["base-1.json"], started["new-1.json"])
            self.assertLessEqual(started["new-2.json"], started["base-2.json"])
            for name in files_in(directory):
                self.assertEqual(reader.load(os.path.join(directory, name))["context"]["pinned_to_cpu"], str(CORE))
        self.assertRegex(result.stdout, r"(?m)^kernel/A +\d\.\d{3} +\d\.\d{3}-\d\.\d{3} +[\d.]+ +no change shown$")
        self.assertIn("with 2 rounds the sign test cannot show a change", result.stdout)
        refused = run([sys.executable, "-m", "benchlab.ab", "--rounds=0", BENCH_LAB, BENCH_LAB])
        self.assertEqual(refused.returncode, REFUSED_CALL)
        self.assertIn("benchlab.ab: error: --rounds", refused.stderr)

    def row(self, stdout, name):
        found = [line.split("  ") for line in stdout.splitlines() if line.startswith(name + " ")]
        self.assertEqual(len(found), 1, stdout)
        return [cell.strip() for cell in found[0] if cell.strip()]

    def test_prints_times_ratios_u_test_the_counters_and_both_analyses(self):
        with tempfile.TemporaryDirectory() as directory:
            chart = os.path.join(directory, "compare.png")
            far = os.path.join(directory, "a-folder-whose-name-makes-the-header-line-long")  # wrapped, not wider
            os.mkdir(far)
            base, new = shutil.copy(self.BASE, far), shutil.copy(self.NEW, far)
            result = run([COMPARE_LAB, base, new, chart])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            # median 1.41 -> 1.21 ms, best 1.4 -> 1.2 ms; one repetition of the new run disturbed
            self.assertEqual(self.row(result.stdout, "kernel/A"),
                             ["kernel/A", "1.41 ms", "1.21 ms", "0.858", "0.857", "0.0284", "new"])
            lines = result.stdout.splitlines()
            self.assertLessEqual(max(len(line) for line in lines), 100, result.stdout)
            names = [line.split()[0] for line in lines if line.startswith(("kernel/", "openblas/", "ceiling/"))]
            self.assertEqual(names, ["kernel/A", "openblas/ddot", "ceiling/read/L1d"], "the lab's order")
            # three repetitions a side: the U test's note says so once, before the table, and how to get enough
            self.assertEqual(result.stdout.count("fewer than 9"), 1, result.stdout)
            self.assertLess(result.stdout.index("--benchmark_repetitions=9"), result.stdout.index("kernel/A"))
            wide = run([COMPARE_LAB, "--wide", self.BASE, self.NEW])
            self.assertEqual(self.row(wide.stdout, "kernel/A"),
                             ["kernel/A", "1.4 ms", "1.2 ms", "0.857", "1.41 ms", "1.21 ms", "0.858", "0.0284",
                              "0 -> 1"])
            # the read probe has one name on both machines, though their L1d differ
            self.assertEqual(self.row(wide.stdout, "ceiling/read/L1d")[-3:], ["0.0284", "119 -> 150", "0 -> 0"])
            self.assertIn("only in base: schedule/B\n", result.stdout)
            self.assertIn("only in new: kernel/C\n", result.stdout)
            # per block, each analysis's fractions and speedups
            self.assertEqual(self.row(result.stdout, "A"), ["A", "0.95 -> 0.97", "4.60x -> 4.00x"])
            self.assertEqual(self.row(result.stdout, "B"), ["B", "0.90 -> -", "3.00x -> -"])
            self.assertEqual(self.row(result.stdout, "C"), ["C", "- -> 0.80"])
            assert_sane_png(self, chart)
            umask = os.umask(0)
            os.umask(umask)
            self.assertEqual(os.stat(chart).st_mode & 0o777, 0o666 & ~umask)  # the usual mode, not mkstemp's
            self.assertEqual(files_in(directory), ["a-folder-whose-name-makes-the-header-line-long", "compare.png"])

    def test_many_benchmarks_make_pages_of_a_readable_height(self):
        with tempfile.TemporaryDirectory() as directory:
            paths = []
            for name, scale in (("base", 1.0), ("new", 1.1)):
                results = reader.load(self.BASE)
                model = results["benchmarks"][0]
                for index in range(120):
                    for repetition in range(3):
                        entry = dict(model, run_name="ceiling/x%03d/real_time" % index, repetition_index=repetition,
                                     real_time=(100 + index + repetition) * scale)
                        results["benchmarks"].append(entry)
                    results["benchmarks"].append(dict(model, run_name="sweep/A/%d/real_time" % (1024 << index)))
                paths.append(os.path.join(directory, name + ".json"))
                with open(paths[-1], "w") as out:
                    json.dump(results, out)
            chart = os.path.join(directory, "compare.png")
            result = run([COMPARE_LAB] + paths + [chart])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            pages = ["compare.png", "compare-2.png", "compare-3.png"]  # 124 rows, 50 a page; no sweep
            self.assertEqual(re.findall(r"(?m)^chart: .*/(\S+)$", result.stdout), pages)
            for page in pages:
                assert_sane_png(self, os.path.join(directory, page))
            result = run([COMPARE_LAB, "--sweeps"] + paths + [chart])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertEqual(len(re.findall(r"(?m)^chart: ", result.stdout)), 5, "the sweep's 120 points too")

    def test_what_is_not_a_lab_results_file_gets_one_line(self):
        cases = [("nan", '{"benchmarks": [{"name": "x", "real_time": NaN}]}', "not strict JSON"),
                 ("empty_object", "{}", 'has no "context" object'),
                 ("list", "[]", "not a JSON object"),
                 ("null", "null", "not a JSON object"),
                 ("benchmarks_not_a_list", '{"context": {"kernel_flags": ""}, "benchmarks": {}}',
                  'no "benchmarks" list'),
                 ("not_the_labs", '{"context": {}, "benchmarks": []}', "kernel_flags"),
                 ("no_name", '{"context": {"kernel_flags": ""}, "benchmarks": [{"real_time": 1}]}',
                  'benchmark 0 has no "name"'),
                 ("no_unit", '{"context": {"kernel_flags": ""}, "benchmarks": [{"name": "x", "run_name": "x", '
                             '"real_time": 1}]}', 'x: "time_unit" is not one of ns, us, ms and s'),
                 ("time_zero", '{"context": {"kernel_flags": ""}, "benchmarks": [{"name": "x", "run_name": "x", '
                               '"real_time": 0, "cpu_time": 0, "time_unit": "ns"}]}',
                  'x: "real_time" is not a positive time')]
        for name, text, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                broken = os.path.join(directory, name + ".json")
                with open(broken, "w") as out:
                    out.write(text)
                for command in ([COMPARE_LAB, self.BASE, broken], [PLOT_LAB, broken, broken + ".png"]):
                    result = run(command)
                    self.assertEqual(result.returncode, FAILURE, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(broken, result.stderr)
                    self.assertIn(message, result.stderr)
                    self.assertNotIn("Traceback", result.stderr)
                self.assertEqual(files_in(directory), [name + ".json"])

    def test_a_wrong_call_is_a_usage_error_naming_the_command_as_typed(self):
        with tempfile.TemporaryDirectory() as directory:
            for script, command in ((COMPARE_LAB, "bench-lab-compare"), (PLOT_LAB, "bench-lab-plot")):
                linked = os.path.join(directory, command)  # as installed: a link on the PATH
                os.symlink(script, linked)
                for called in (script, linked):
                    with self.subTest(called):
                        result = run([sys.executable, called])
                        self.assertEqual(result.returncode, REFUSED_CALL, result.stderr)
                        self.assertTrue(result.stderr.startswith("Usage: %s " % os.path.basename(called)), result.stderr)
                        helped = run([sys.executable, called, "--help"], environment={"COLUMNS": "40"})
                        self.assertEqual(helped.returncode, SUCCESS, helped.stderr)
                        self.assertTrue(helped.stdout.startswith("Usage: %s " % os.path.basename(called)))
                        # one line, which help2man makes the page's whole SYNOPSIS
                        self.assertRegex(helped.stdout.splitlines()[0], r" \[(CHART|ROOFLINE)\.png\]$")
                        self.assertIn("\nOptions:\n", helped.stdout)
                        # every failure named as the command was run, the file judged before matplotlib
                        second = "/etc/passwd" if command == "bench-lab-compare" else os.path.join(directory, "y.png")
                        failed = run([sys.executable, called, "/etc/passwd", second])
                        self.assertEqual(failed.returncode, FAILURE, failed.stderr)
                        self.assertTrue(failed.stderr.startswith(os.path.basename(called) + ": "), failed.stderr)
                        self.assertIn("/etc/passwd", failed.stderr)
                        self.assertNotIn("matplotlib", failed.stderr)
            # without matplotlib (python3 -S: no dist-packages), the file is still judged first, and Debian's
            # own Python, which the scripts name, is not offered as the way out
            chart, analysed = os.path.join(directory, "y.png"), os.path.join(directory, "analysed.json")
            self.assertEqual(run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + analysed]).returncode, SUCCESS)
            for results, said in (("/etc/passwd", "/etc/passwd"), (analysed, "install python3-matplotlib")):
                with self.subTest(results=results):
                    bare = subprocess.run([sys.executable, "-S", PLOT_LAB, results, chart], stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE, text=True)
                    self.assertEqual(bare.returncode, FAILURE, bare.stderr)
                    self.assertIn(said, bare.stderr)
                    self.assertEqual("or run Debian's" in bare.stderr, sys.executable != "/usr/bin/python3")


class Chart(unittest.TestCase):
    """The chart of the small fixture, analysed by bench-lab --explain."""

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.analysed = os.path.join(cls.directory.name, "analysed.json")
        result = run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + cls.analysed])
        assert result.returncode == 0, result.stderr

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def test_draws_the_fixture_and_its_roofline_beside_it(self):
        with tempfile.TemporaryDirectory() as directory:
            chart = os.path.join(directory, "chart.png")
            result = run([PLOT_LAB, self.analysed, chart])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertEqual(files_in(directory), ["chart-roofline.png", "chart.png"])
            for name in files_in(directory):
                assert_sane_png(self, os.path.join(directory, name))

    def test_the_roofline_where_it_is_asked(self):
        with tempfile.TemporaryDirectory() as directory:
            result = run([PLOT_LAB, self.analysed, os.path.join(directory, "run"), os.path.join(directory, "roof.png")])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertEqual(files_in(directory), ["roof.png", "run"])

    def test_figures_outside_the_fixed_ranges_widen_them(self):
        with tempfile.TemporaryDirectory() as directory:
            analysed = reader.load(self.analysed)
            for entry in analysed["benchmarks"]:
                if entry["run_name"].startswith(("kernel/5B/", "schedule/C/")):
                    entry["real_time"] *= 1e4 if "5B" in entry["run_name"] else 1e-3
            path, again = os.path.join(directory, "extreme.json"), os.path.join(directory, "analysed.json")
            with open(path, "w") as out:
                json.dump(analysed, out)
            result = run([BENCH_LAB, "--explain=" + path, "--json=" + again])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            result = run([PLOT_LAB, again, os.path.join(directory, "chart.png")])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            assert_sane_png(self, os.path.join(directory, "chart-roofline.png"))

    def test_an_analysis_without_a_roofline_says_how_to_add_one(self):
        with tempfile.TemporaryDirectory() as directory:
            older = reader.load(self.analysed)
            del older["analysis"]["roofline"]
            path = os.path.join(directory, "older.json")
            with open(path, "w") as out:
                json.dump(older, out)
            result = run([PLOT_LAB, path, os.path.join(directory, "chart.png")])
            self.assertEqual(result.returncode, FAILURE)
            self.assertIn("no roofline", result.stderr)
            self.assertIn("--explain=", result.stderr)

    def test_a_file_without_its_analysis_says_how_to_add_one(self):
        result = run([PLOT_LAB, FIXTURE, os.path.join(self.directory.name, "chart.png")])
        self.assertEqual(result.returncode, FAILURE)
        self.assertIn("has no analysis", result.stderr)
        self.assertIn("--explain=", result.stderr)

    def test_unwritable_chart_fails_without_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            missing = os.path.join(directory, "missing", "chart.png")
            result = run([PLOT_LAB, self.analysed, missing])
            self.assertEqual(result.returncode, FAILURE)
            self.assertIn("plot_lab.py: the chart could not be drawn", result.stderr)
            self.assertEqual(files_in(directory), [])

    def test_results_that_are_not_json_fail_without_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            broken = os.path.join(directory, "broken.json")
            with open(broken, "w") as out:
                out.write('{"benchmarks": [')
            chart = os.path.join(directory, "chart.png")
            result = run([PLOT_LAB, broken, chart])
            self.assertEqual(result.returncode, FAILURE)
            self.assertIn("plot_lab.py: the chart could not be drawn", result.stderr)
            self.assertEqual(files_in(directory), ["broken.json"])


# The concerns, each a CTest test of its own, are tests/CMakeLists.txt's
# lab_concerns, each naming its classes; every test class belongs to exactly one.
def unplaced(placed):
    """This file's test classes that the names given hold not exactly once, and the names that are none of them."""
    classes = [name for name, value in globals().items()
               if isinstance(value, type) and issubclass(value, unittest.TestCase) and value.__module__ == __name__]
    return sorted(name for name in classes if placed.count(name) != 1) + sorted(set(placed) - set(classes))


if __name__ == "__main__":
    # a concern runs its classes by name (lab_test.py QuickRun QuickRunInterleaved)
    if len(sys.argv) > 1 and sys.argv[1] == "--placed":
        missing = unplaced(sys.argv[2:])
        sys.exit("lab_test.py: not in exactly one concern: " + ", ".join(missing) if missing else 0)
    unittest.main(verbosity=2)
