#!/usr/bin/python3
"""bench-lab and its chart: a quick run's JSON holds every benchmark and
counter, the chart is drawn from a small fixture, and neither leaves a
half-written file behind when it cannot write.

Paths come from the environment: BENCH_LAB, PLOT_LAB, COMPARE_LAB, FIXTURES."""
import json
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BENCH_LAB = os.environ["BENCH_LAB"]
PLOT_LAB = os.environ["PLOT_LAB"]
COMPARE_LAB = os.environ["COMPARE_LAB"]
FIXTURES = os.environ["FIXTURES"]
FIXTURE = os.path.join(FIXTURES, "lab-small.json")

KERNELS = ["kernel/A", "kernel/B", "kernel/C", "kernel/D", "kernel/5A", "kernel/5B"]
OPENBLAS = ["openblas/ddot", "openblas/dgemv", "openblas/dgemm", "openblas/dnrm2"]
SCHEDULES = ["schedule/B", "schedule/C", "schedule/D"]
CEILINGS = ["ceiling/add_latency", "ceiling/mul_add_latency", "ceiling/mul_add_throughput",
            "ceiling/vector/mul_add_throughput", "ceiling/copy"]
SWEEPS = ["sweep/A", "sweep/5A", "sweep/5B", "sweep/B"]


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


def base_name(run_name):
    return run_name[: -len("/real_time")]


def run(command, preexec_fn=on_the_core):
    if command[0] in (PLOT_LAB, COMPARE_LAB):
        command = [sys.executable] + command
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600,
                          preexec_fn=preexec_fn)


def small_file_limit():
    """Files of the child may not grow past 1000 bytes: a write past it fails."""
    on_the_core()
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))


def files_in(directory):
    return sorted(os.listdir(directory))


class QuickRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.results_path = os.path.join(cls.directory.name, "results.json")
        cls.result = run([BENCH_LAB, "--quick", "--json=" + cls.results_path])
        cls.results = strict_json(cls.results_path)  # no bare NaN, whatever the counters
        cls.runs = {base_name(entry["run_name"]): entry for entry in cls.results["benchmarks"]}

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def test_exits_zero_and_prints_a_line_per_benchmark(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        for name in KERNELS + OPENBLAS + SCHEDULES + CEILINGS:
            self.assertIn(name + "/real_time", self.result.stdout)

    def test_kernels_report_rates_and_their_ceilings(self):
        for name in KERNELS:
            entry = self.runs[name]
            for counter in ("GFLOPS", "GiByte/s", "compute_bound_s", "bandwidth_bound_s", "ceiling_fraction"):
                self.assertGreater(entry[counter], 0, (name, counter))
            self.assertRegex(entry["label"], "^bound by (latency|throughput|bandwidth)$", name)

    def test_rates_use_bench_units(self):
        # GFLOPS is the nominal count over the time, in 2^30 per second.
        entry = self.runs["kernel/A"]
        self.assertEqual(entry["time_unit"], "ns")
        seconds = entry["real_time"] * 1e-9
        self.assertAlmostEqual(entry["GFLOPS"], 2800000 / seconds / 2**30, delta=entry["GFLOPS"] * 1e-6)
        self.assertAlmostEqual(entry["GiByte/s"], 8 * entry["GFLOPS"], delta=entry["GFLOPS"] * 1e-6)

    def test_openblas_counterparts_report_speedup_and_difference(self):
        for name in OPENBLAS:
            entry = self.runs[name]
            self.assertGreater(entry["speedup"], 0, name)
            self.assertGreaterEqual(entry["rel_diff"], 0, name)
            self.assertLess(entry["rel_diff"], 1e-10, name)

    def test_schedules_report_speedup_the_same_bits_and_their_own_ceiling(self):
        for name, ceiling in (("schedule/B", "ceiling/read/block_B"), ("schedule/C", "ceiling/vector/mul_add_throughput"),
                              ("schedule/D", "ceiling/(copy|vector/mul_add_throughput)")):
            entry = self.runs[name]
            self.assertGreater(entry["speedup"], 0, name)
            self.assertEqual(entry["same_bits"], 1, name)
            self.assertGreater(entry["GFLOPS"], 0, name)
            self.assertGreater(entry["ceiling_fraction"], 0, name)
            self.assertRegex(entry["label"], "^bound by %s$" % ceiling, name)
        vector = self.runs["ceiling/vector/mul_add_throughput"]
        self.assertIn(vector["lanes"], (2, 4, 8))
        self.assertGreater(vector["chains"], 0)
        self.assertIn(self.results["context"]["schedule_path"], ["avx512f", "avx", "sse2", "neon", "generic"])

    def test_every_result_says_whether_it_was_disturbed(self):
        for name, entry in self.runs.items():
            for counter in ("preempted", "steal_s", "off_cpu_s"):
                self.assertGreaterEqual(entry[counter], 0, (name, counter))
            self.assertIn(entry["disturbed"], (0, 1), name)
        self.assertRegex(self.result.stdout, r"bench-lab: \d+ of %d runs were disturbed" % len(self.runs))

    def test_context_says_how_the_kernels_were_built(self):
        context = self.results["context"]
        self.assertRegex(context["compiler"], r"^(GNU|Clang) \d+")
        for flags in (context["kernel_flags"], context["schedule_flags"]):
            self.assertIn("-ffp-contract=off", flags)
            self.assertIn("-falign-loops=64", flags)

    def test_context_says_which_kernels_openblas_ran(self):
        context = self.results["context"]
        self.assertTrue(context["openblas_corename"], context)
        self.assertIn("OpenBLAS", context["openblas_config"])
        for variable in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"):
            self.assertEqual(context["env_" + variable], os.environ.get(variable, "(unset)"))

    def test_ratios_print_as_plain_numbers(self):
        # GFLOPS and GiByte/s are rates; speedup and ceiling_fraction are not
        for name in ("kernel/A", "openblas/ddot", "schedule/B"):
            line = next(line for line in self.result.stdout.splitlines() if line.startswith(name + "/real_time "))
            self.assertEqual(line.count("/s"), 2, line)

    def test_runs_on_one_core(self):
        self.assertIn("pinned_to_cpu", self.results["context"])

    def test_ceilings_are_measured(self):
        for name in CEILINGS:
            self.assertGreater(self.runs[name]["s_per_step" if name != "ceiling/copy" else "GiByte/s"], 0, name)
        # named by the level or the block alone, the same on every machine, with the size as a counter
        reads = [name for name in self.runs if name.startswith("ceiling/read/")]
        self.assertIn("ceiling/read/memory", reads)
        self.assertGreaterEqual(len(reads), 2, reads)
        for name in reads:
            self.assertRegex(name, r"^ceiling/read/(L1d|L2|L3|memory|block_(A|5A|B|C|D))$")
            self.assertGreater(self.runs[name]["working_set_bytes"], 0, name)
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
        # each block's own working set, read at its own size
        blocks = {"A": 16 * 1400000, "5A": 8 * 1400000, "B": 8 * (1700 * 1700 + 2 * 1700),
                  "C": 8 * 3 * 1000 * 1000, "D": 8 * (2 * 2000000 + 14)}
        for block, size in blocks.items():
            self.assertEqual(self.runs["ceiling/read/block_" + block]["working_set_bytes"], size, block)

    def test_sweeps_span_from_4_kib_to_four_times_the_last_cache(self):
        last_level = max(cache["size"] for cache in self.results["context"]["caches"])
        for family in SWEEPS:
            sizes = sorted(int(name.split("/")[2]) for name in self.runs if name.startswith(family + "/"))
            self.assertEqual(sizes[0], 4096, family)
            self.assertGreaterEqual(sizes[-1], 4 * last_level, family)
            for size in sizes:
                entry = self.runs["%s/%d" % (family, size)]
                self.assertGreater(entry["GFLOPS"], 0)
                self.assertGreater(entry["working_set_bytes"], 0)

    def test_leaves_only_the_results_file(self):
        self.assertEqual(files_in(self.directory.name), ["results.json"])

    def test_compared_with_itself_every_benchmark_has_ratio_one(self):
        result = run([COMPARE_LAB, self.results_path, self.results_path])
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in self.runs:
            self.assertRegex(result.stdout, r"(?m)^%s +\S+ \S+ +\S+ \S+ +1\.000 " % re.escape(name))
        self.assertNotIn("only in", result.stdout)

    def test_its_results_draw_a_chart(self):
        chart = os.path.join(self.directory.name, "chart.png")
        result = run([PLOT_LAB, self.results_path, chart])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(chart, "rb") as png:
            self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")
        os.unlink(chart)


def iterations(results, prefix):
    return [entry for entry in results["benchmarks"]
            if entry["run_type"] == "iteration" and entry["run_name"].startswith(prefix)]


UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
DISTURBED_SHARE = 0.01  # of a run's wall time, off the processor or stolen
MIN_STEAL_TICKS = 2  # steal is counted in clock ticks; one tick alone flags nothing


def should_be_disturbed(entry):
    """The flag's rule, from the run's own counters; None where the run lies
    too close to the threshold for its wall time, read from its real time, to
    decide it."""
    wall_s = entry["real_time"] * UNIT_SECONDS[entry["time_unit"]] * entry["iterations"]
    steal_ticks = round(entry["steal_s"] * os.sysconf("SC_CLK_TCK"))
    shares = [entry["off_cpu_s"] / wall_s]
    if steal_ticks >= MIN_STEAL_TICKS:
        shares.append(entry["steal_s"] / wall_s)
    if any(0.8 * DISTURBED_SHARE < share < 1.2 * DISTURBED_SHARE for share in shares):
        return None
    return max(shares) > DISTURBED_SHARE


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
            self.assertEqual(result.returncode, 0, result.stderr)
            results = strict_json(path)
        self.assertEqual(results["context"]["pinned_to_cpu"], str(CORE))
        return result, results

    def assert_flags_follow_the_counters(self, result, runs):
        for entry in runs:
            expected = should_be_disturbed(entry)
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
        disturbed = self.assert_flags_follow_the_counters(result, runs)
        self.assertGreaterEqual(disturbed, 2 * len(runs) / 3)
        self.assertIn("quieter machine", result.stdout)

    def test_flags_follow_the_counters_and_ceilings_come_from_the_fastest_repetition(self):
        # However busy the machine is, the flags agree with the counters, and a
        # kernel's bound is its ceiling's fastest repetition.
        result, results = self.run_on_core(with_competitor=False)
        self.assert_flags_follow_the_counters(result, iterations(results, ""))
        fastest_step = min(entry["s_per_step"] for entry in iterations(results, "ceiling/add_latency"))
        for entry in iterations(results, "kernel/A/"):
            self.assertAlmostEqual(entry["compute_bound_s"], 1400000 * fastest_step, delta=1e-9 * entry["compute_bound_s"])


class ResultsThatCannotBeWritten(unittest.TestCase):
    def test_missing_directory_fails_before_measuring(self):
        result = run([BENCH_LAB, "--quick", "--json=/nonexistent/results.json"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("bench-lab: the results could not be written to /nonexistent/results.json: "
                      "No such file or directory", result.stderr)
        self.assertNotIn("ceiling/", result.stdout)

    def test_full_device_fails(self):
        result = run([BENCH_LAB, "--quick", "--json=/dev/full", "--benchmark_filter=ceiling/add_latency"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("bench-lab: the results could not be written to /dev/full: No space left on device",
                      result.stderr)

    def test_a_write_that_fails_midway_keeps_the_previous_results(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            with open(path, "w") as old:
                old.write("previous")
            result = run([BENCH_LAB, "--quick", "--json=" + path, "--benchmark_filter=ceiling/"],
                         preexec_fn=small_file_limit)
            self.assertEqual(result.returncode, 1)
            self.assertIn("bench-lab: the results could not be written to " + path, result.stderr)
            with open(path) as old:
                self.assertEqual(old.read(), "previous")
            self.assertEqual(files_in(directory), ["results.json"])


def strict_json(path):
    """The file parsed as strict JSON: NaN and Infinity are refused."""
    def refuse(token):
        raise ValueError("not strict JSON: " + token)
    with open(path) as source:
        return json.load(source, parse_constant=refuse)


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


class BadInput(unittest.TestCase):
    """Each case: the command, the exit status, a message, and what becomes of an
    existing results file: "kept" byte for byte, or "replaced" by strict JSON."""
    CASES = [
        # name, flags after bench-lab (RESULTS: the results path), child setup, status, message, old file
        ("stdout_closed_with_json", ["--quick", ONE, "--json=RESULTS"], closed_output, 0, "", "replaced"),
        ("stderr_closed_with_json", ["--quick", ONE, "--json=RESULTS"], closed_error, 0, "", "replaced"),
        ("stdout_closed_no_json", ["--quick", ONE], closed_output, 1, "standard output is closed", "kept"),
        ("stdout_full_no_json", ["--quick", ONE], output_to_dev_full, 1,
         "could not be written to standard output: No space left on device", "kept"),
        ("filter_matches_nothing", ["--quick", "--benchmark_filter=nothing", "--json=RESULTS"], None, 1,
         "no benchmark was measured", "kept"),
        ("filter_invalid", ["--quick", "--benchmark_filter=(", "--json=RESULTS"], None, 1,
         "no benchmark was measured", "kept"),
        ("list_tests", ["--benchmark_list_tests=true", "--json=RESULTS"], None, 1,
         "--benchmark_list_tests lists the benchmarks and measures none", "kept"),
        ("json_empty", ["--quick", ONE, "--json="], None, 2, "--json= names no file", "kept"),
        ("zero_repetitions", ["--benchmark_repetitions=0", "--json=RESULTS"], None, 2,
         "--benchmark_repetitions=0: the number of repetitions must be", "kept"),
        ("negative_repetitions", ["--benchmark_repetitions=-3", "--json=RESULTS"], None, 2,
         "--benchmark_repetitions=-3: the number of repetitions must be", "kept"),
        ("min_time_below_the_clock", ["--benchmark_min_time=1e-9", "--json=RESULTS"], None, 2,
         "--benchmark_min_time=1e-9: the minimum time must be", "kept"),
        ("min_time_short", [ONE, "--benchmark_min_time=0.0001", "--benchmark_repetitions=1", "--json=RESULTS"],
         None, 0, "are distorted", "replaced"),
        ("csv_format", ["--quick", ONE, "--benchmark_format=csv", "--json=RESULTS"], None, 2,
         "--benchmark_format=csv: only the console table", "kept"),
        ("schedule_path_unknown", ["--quick", ONE, "--schedule_path=vax", "--json=RESULTS"], None, 2,
         "--schedule_path=vax: not a path that this processor runs; it runs ", "kept"),
        ("out_of_memory", ["--quick", "--benchmark_filter=kernel/|ceiling/add", "--json=RESULTS"],
         memory_limit(60000), 1, "out of memory in kernel/", "replaced"),
    ]

    def test_each_case(self):
        for name, flags, setup, status, message, old in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "results.json")
                with open(path, "w") as out:
                    out.write(OLD_RESULTS)
                result = run([BENCH_LAB] + [flag.replace("RESULTS", path) for flag in flags],
                             preexec_fn=setup or on_the_core)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                if old == "kept":
                    with open(path) as kept:
                        self.assertEqual(kept.read(), OLD_RESULTS)
                else:
                    results = strict_json(path)
                    self.assertTrue(results["benchmarks"], name)
                self.assertEqual(files_in(directory), ["results.json"])

    def test_out_of_memory_keeps_what_was_measured_marked_incomplete(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/add|kernel/", "--json=" + path],
                         preexec_fn=memory_limit(60000))
            self.assertEqual(result.returncode, 1, result.stderr)
            results = strict_json(path)
            self.assertIn("out of memory in kernel/", results["context"]["incomplete"])
            measured = [entry["run_name"] for entry in results["benchmarks"] if not entry.get("error_occurred")]
            self.assertIn("ceiling/add_latency/real_time", measured)

    def test_signals_remove_the_temporary_file_and_keep_the_old_results(self):
        for signal_number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal_number), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "results.json")
                with open(path, "w") as out:
                    out.write(OLD_RESULTS)
                child = subprocess.Popen([BENCH_LAB, "--json=" + path], stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, preexec_fn=on_the_core)
                child.stdout.readline()  # the first console line: the temporary file exists
                self.assertEqual(len(files_in(directory)), 2)
                child.send_signal(signal_number)
                child.stdout.close()
                self.assertEqual(child.wait(timeout=60), status)
                self.assertEqual(files_in(directory), ["results.json"])
                with open(path) as kept:
                    self.assertEqual(kept.read(), OLD_RESULTS)

    def test_an_existing_file_keeps_its_mode_and_a_link_is_followed(self):
        with tempfile.TemporaryDirectory() as directory, tempfile.TemporaryDirectory() as elsewhere:
            target = os.path.join(elsewhere, "results.json")
            with open(target, "w") as out:
                out.write(OLD_RESULTS)
            os.chmod(target, 0o600)
            link = os.path.join(directory, "link.json")
            os.symlink(target, link)
            result = run([BENCH_LAB, "--quick", ONE, "--json=" + link])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(os.path.islink(link))
            self.assertEqual(os.stat(target).st_mode & 0o777, 0o600)
            self.assertIn("ceiling/add_latency/real_time", str(strict_json(target)))
            self.assertEqual(files_in(elsewhere), ["results.json"])

    def test_the_file_keeps_every_repetition_whatever_the_console_shows(self):
        for flag in ("--benchmark_display_aggregates_only=true", "--benchmark_report_aggregates_only=true"):
            with self.subTest(flag), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "results.json")
                result = run([BENCH_LAB, ONE, "--benchmark_repetitions=3", "--benchmark_min_time=0.01", flag,
                              "--json=" + path])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(len(iterations(strict_json(path), "ceiling/add_latency")), 3)
                self.assertNotIn("ceiling/add_latency/real_time ", result.stdout)  # no repetition row shown
                self.assertIn("ceiling/add_latency/real_time_median", result.stdout)
                self.assertIn("bench-lab: ", result.stdout)
                self.assertRegex(result.stdout, r"bench-lab: \d+ of 3 runs were disturbed")

    def test_schedules_and_vector_ceilings_run_on_the_path_named(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "results.json")
            listed = run([BENCH_LAB, "--schedule_path=vax", ONE]).stderr
            portable = listed.split("it runs ")[1].split(", ")[-1].strip()  # the last runnable: the portable path
            result = run([BENCH_LAB, "--quick", "--schedule_path=" + portable, "--json=" + path,
                          "--benchmark_filter=ceiling/vector|ceiling/copy|schedule/D"])
            self.assertEqual(result.returncode, 0, result.stderr)
            results = strict_json(path)
            self.assertEqual(results["context"]["schedule_path"], portable)
            lanes = {"sse2": 2, "neon": 2, "generic": 2}[portable]
            vector = [entry for entry in results["benchmarks"] if entry["name"].startswith("ceiling/vector/mul")]
            self.assertEqual(vector[0]["lanes"], lanes)
            self.assertEqual(iterations(results, "schedule/D")[0]["same_bits"], 1)

    def test_help_names_the_labs_flags_before_google_benchmarks(self):
        result = run([BENCH_LAB, "--help"])
        self.assertEqual(result.returncode, 0, result.stderr)
        for flag in ("--json=FILE", "--quick", "--schedule_path=NAME", "taskset"):
            self.assertIn(flag, result.stdout)
        self.assertLess(result.stdout.index("--json=FILE"), result.stdout.index("--benchmark_filter"))


class Compare(unittest.TestCase):
    """Two small runs from different machines: one has a benchmark the other lacks."""
    BASE = os.path.join(FIXTURES, "compare-base.json")
    NEW = os.path.join(FIXTURES, "compare-new.json")

    def row(self, stdout, name):
        found = [line.split("  ") for line in stdout.splitlines() if line.startswith(name + " ")]
        self.assertEqual(len(found), 1, stdout)
        return [cell.strip() for cell in found[0] if cell.strip()]

    def test_prints_times_ratios_u_test_and_the_labs_counters(self):
        with tempfile.TemporaryDirectory() as directory:
            chart = os.path.join(directory, "compare.png")
            result = run([COMPARE_LAB, self.BASE, self.NEW, chart])
            self.assertEqual(result.returncode, 0, result.stderr)
            # best 1.4 -> 1.2 ms, median 1.41 -> 1.21 ms; one repetition of the new run disturbed
            self.assertEqual(self.row(result.stdout, "kernel/A"),
                             ["kernel/A", "1.4 ms", "1.2 ms", "0.857", "1.41 ms", "1.21 ms", "0.858", "0.0284",
                              "0.95 -> 0.97", "0 -> 1"])
            self.assertEqual(self.row(result.stdout, "openblas/ddot")[-2:], ["4.6 -> 4", "0 -> 0"])
            # the read probe has one name on both machines, though their L1d differ
            self.assertEqual(self.row(result.stdout, "ceiling/read/L1d")[-3:], ["0.0284", "119 -> 150", "0 -> 0"])
            self.assertIn("only in base: schedule/B\n", result.stdout)
            self.assertIn("only in new: kernel/C\n", result.stdout)
            with open(chart, "rb") as png:
                self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")
            umask = os.umask(0)
            os.umask(umask)
            self.assertEqual(os.stat(chart).st_mode & 0o777, 0o666 & ~umask)  # the usual mode, not mkstemp's
            self.assertEqual(files_in(directory), ["compare.png"])

    def test_a_file_that_is_not_strict_json_fails(self):
        with tempfile.TemporaryDirectory() as directory:
            broken = os.path.join(directory, "nan.json")
            with open(broken, "w") as out:
                out.write('{"benchmarks": [{"name": "x", "real_time": NaN}]}')
            result = run([COMPARE_LAB, self.BASE, broken])
            self.assertEqual(result.returncode, 1)
            self.assertIn("compare_lab: the results could not be read", result.stderr)


class Chart(unittest.TestCase):
    def test_draws_the_fixture(self):
        with tempfile.TemporaryDirectory() as directory:
            chart = os.path.join(directory, "chart.png")
            result = run([PLOT_LAB, FIXTURE, chart])
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(chart, "rb") as png:
                self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertGreater(os.path.getsize(chart), 10000)
            self.assertEqual(files_in(directory), ["chart.png"])

    def test_unwritable_chart_fails_without_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            missing = os.path.join(directory, "missing", "chart.png")
            result = run([PLOT_LAB, FIXTURE, missing])
            self.assertEqual(result.returncode, 1)
            self.assertIn("plot_lab: the chart could not be drawn", result.stderr)
            self.assertEqual(files_in(directory), [])

    def test_results_that_are_not_json_fail_without_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            broken = os.path.join(directory, "broken.json")
            with open(broken, "w") as out:
                out.write('{"benchmarks": [')
            chart = os.path.join(directory, "chart.png")
            result = run([PLOT_LAB, broken, chart])
            self.assertEqual(result.returncode, 1)
            self.assertIn("plot_lab: the chart could not be drawn", result.stderr)
            self.assertEqual(files_in(directory), ["broken.json"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
