#!/usr/bin/python3
"""bench-lab and its scripts beside another local user, on hostile files and
under tight limits: another user's file, link or pipe in a shared directory
is never written, followed or handed the results; a results file that one
reader refuses the other refuses too, in one line; a limit too low for the
run is named before it starts.

Paths come from the environment as for lab_test.py, and SOURCE_DIR and
BUILD_DIR for `make compare`. The cases with another user run as root, which
makes that user and removes it; elsewhere they are skipped."""
import json
import os
import pwd
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from benchlab import reader
from benchlab.exit_status import FAILURE, SUCCESS
from lab_test import BENCH_LAB, COMPARE_LAB, FIXTURE, ONE, PLOT_LAB, files_in, on_the_core, run


OTHER = "benchlab-other"
PREVIOUS = "previous results\n"


def as_other(*command):
    subprocess.run(["runuser", "-u", OTHER, "--"] + list(command), check=True)


def partial_of(target):
    """The temporary file bench-lab writes target through, as a traced run names it."""
    trace = subprocess.run(["strace", "-e", "trace=openat", BENCH_LAB, "--quick", "--benchmark_filter=nothing",
                            "--json=" + target], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    for word in trace.stderr.split('"'):
        if ".bench-lab-" in word and word.endswith(".partial"):
            return os.path.join(os.path.dirname(target), word)  # opened by its name in the folder's descriptor
    raise unittest.SkipTest("strace could not trace bench-lab here: " + trace.stderr[-200:])


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("useradd") and shutil.which("runuser")
                     and shutil.which("strace"), "needs root, useradd, runuser and strace to act as another user")
class AnotherUser(unittest.TestCase):
    """Each case: what the other user plants in a shared (sticky, world-writable) directory, and
    what the refusal, made before anything is measured, must say."""
    CASES = [
        # name, the other user's commands (TARGET, PARTIAL, VICTIM placed), what the message names
        ("partial_file_of_theirs", [["sh", "-c", "umask 0; : > PARTIAL"]], "PARTIAL is in the way, a file of user "),
        ("partial_hard_link", [["sh", "-c", "umask 0; : > VICTIM; ln VICTIM PARTIAL"]], "with 2 links"),
        ("partial_symlink", [["ln", "-s", "VICTIM", "PARTIAL"]], "PARTIAL is in the way, a symbolic link"),
        ("partial_directory", [["mkdir", "PARTIAL"]], "PARTIAL is in the way, a directory"),
        ("partial_fifo", [["mkfifo", "PARTIAL"]], "PARTIAL is in the way, a named pipe"),
        ("target_symlink", [["ln", "-s", "VICTIM", "TARGET"]], "TARGET is a symbolic link of user "),
        ("target_dangling_symlink", [["ln", "-s", "/nonexistent/x", "TARGET"]], "which bench-lab does not follow"),
        ("target_fifo", [["mkfifo", "TARGET"]], "TARGET is a named pipe of user "),
        ("target_file_of_theirs", [["sh", "-c", "umask 0; : > TARGET"]], "TARGET is a file of user "),
    ]

    @classmethod
    def setUpClass(cls):
        try:
            pwd.getpwnam(OTHER)
            cls.made_user = False
        except KeyError:
            subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", OTHER], check=True)
            cls.made_user = True
        # A root whose / only root may enter (a chroot made by mktemp -d) lets the other user run nothing.
        probe = subprocess.run(["runuser", "-u", OTHER, "--", "true"], stderr=subprocess.PIPE, text=True)
        if probe.returncode != 0:
            cls.tearDownClass()
            raise unittest.SkipTest("the other user cannot run programs here: " + probe.stderr.strip())

    @classmethod
    def tearDownClass(cls):
        if cls.made_user:
            subprocess.run(["userdel", OTHER], check=True)

    def setUp(self):
        self.shared = tempfile.mkdtemp()
        os.chmod(self.shared, 0o1777)
        self.target = os.path.join(self.shared, "x.json")
        self.partial = partial_of(self.target)

    def tearDown(self):
        shutil.rmtree(self.shared)

    def placed(self, text):
        return (text.replace("TARGET", self.target).replace("PARTIAL", self.partial)
                .replace("VICTIM", os.path.join(self.shared, "victim")))

    def test_each_plant_is_refused_before_the_run_and_left_as_it_was(self):
        for name, commands, message in self.CASES:
            with self.subTest(name):
                for command in commands:
                    as_other(*[self.placed(word) for word in command])
                planted = {entry: os.lstat(os.path.join(self.shared, entry)) for entry in os.listdir(self.shared)}
                result = run([BENCH_LAB, "--quick", ONE, "--json=" + self.target], preexec_fn=on_the_core)
                self.assertEqual(result.returncode, FAILURE, result.stderr)
                self.assertIn(self.placed(message), result.stderr)
                self.assertNotIn("ceiling/", result.stdout, "refused before the run")
                for entry, before in planted.items():
                    after = os.lstat(os.path.join(self.shared, entry))
                    self.assertEqual((after.st_ino, after.st_size, after.st_uid, after.st_mode),
                                     (before.st_ino, before.st_size, before.st_uid, before.st_mode), entry)
                self.assertEqual(sorted(planted), files_in(self.shared), "nothing of ours left")
                subprocess.run(["sh", "-c", "rm -rf -- \"$0\"/* \"$0\"/.[!.]*", self.shared], check=True)

    def test_our_own_partial_left_by_a_killed_run_is_taken_over(self):
        with open(self.partial, "w") as left:
            left.write("half")
        result = run([BENCH_LAB, "--quick", ONE, "--json=" + self.target])
        self.assertEqual(result.returncode, SUCCESS, result.stderr)
        self.assertEqual(files_in(self.shared), ["x.json"])
        self.assertEqual(stat.S_IMODE(os.stat(self.target).st_mode), 0o666 & ~current_umask())

    def test_a_link_of_our_own_in_the_shared_directory_is_followed(self):
        elsewhere = tempfile.mkdtemp()
        try:
            os.symlink(os.path.join(elsewhere, "real.json"), self.target)
            result = run([BENCH_LAB, "--quick", ONE, "--json=" + self.target])
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertTrue(os.path.islink(self.target))
            with open(os.path.join(elsewhere, "real.json")) as real:
                self.assertIn("benchmarks", json.load(real))
        finally:
            shutil.rmtree(elsewhere)

    def test_the_chart_scripts_refuse_the_same_plants(self):
        with_analysis = os.path.join(self.shared, "fixture.json")
        explained = run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
        self.assertEqual(explained.returncode, SUCCESS, explained.stderr)
        chart = os.path.join(self.shared, "c.png")
        for name, command, message in [("symlink", ["ln", "-s", "VICTIM", chart], "is a symbolic link of user "),
                                       ("file", ["sh", "-c", "umask 0; : > " + chart], "is a file of user "),
                                       ("fifo", ["mkfifo", chart], "is a named pipe of user ")]:
            with self.subTest(name):
                as_other(*[self.placed(word) for word in command])
                result = run([PLOT_LAB, with_analysis, chart, chart + ".roofline.png"], preexec_fn=None)
                self.assertEqual(result.returncode, FAILURE, result.stderr)
                self.assertIn(chart + " " + message, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertEqual(os.lstat(chart).st_uid, pwd.getpwnam(OTHER).pw_uid)
                os.unlink(chart)


    def test_a_chart_that_root_replaces_in_their_folder_keeps_their_owner(self):
        theirs = os.path.join(self.shared, "theirs")
        as_other("mkdir", theirs)
        chart, roofline = os.path.join(theirs, "c.png"), os.path.join(theirs, "r.png")
        as_other("sh", "-c", "umask 022; : > %s; : > %s" % (chart, roofline))
        with_analysis = os.path.join(self.shared, "fixture.json")
        self.assertEqual(run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis]).returncode, SUCCESS)
        result = run([PLOT_LAB, with_analysis, chart, roofline], preexec_fn=None)
        self.assertEqual(result.returncode, SUCCESS, result.stderr)
        other = pwd.getpwnam(OTHER).pw_uid
        for path in (chart, roofline):
            self.assertEqual((os.stat(path).st_uid, stat.S_IMODE(os.stat(path).st_mode)), (other, 0o644), path)


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


class StreamsAndPipes(unittest.TestCase):
    def test_a_standard_stream_closed_at_start_is_refused_not_written_to_null(self):
        for path in ("/dev/stdout", "/proc/self/fd/1"):
            with self.subTest(path):
                result = subprocess.run([BENCH_LAB, "--quick", ONE, "--json=" + path], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True, preexec_fn=lambda: os.close(1))
                self.assertEqual(result.returncode, FAILURE)
                self.assertIn("standard output was closed when bench-lab started", result.stderr)

    def test_a_named_pipe_without_a_reader_is_refused_at_once(self):
        with tempfile.TemporaryDirectory() as directory:
            pipe = os.path.join(directory, "p")
            os.mkfifo(pipe)
            result = run([BENCH_LAB, "--quick", ONE, "--json=" + pipe])
            self.assertEqual(result.returncode, FAILURE)
            self.assertIn("a named pipe that no process reads", result.stderr)

    def test_the_chart_to_standard_output_is_written_there_never_replaced(self):
        with tempfile.TemporaryDirectory() as directory:
            with_analysis = os.path.join(directory, "fixture.json")
            run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
            out = os.path.join(directory, "out.png")
            with open(out, "wb") as console:
                result = subprocess.run([sys.executable, PLOT_LAB, with_analysis, "/dev/stdout",
                                         os.path.join(directory, "r.png")], stdout=console, stderr=subprocess.PIPE)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertTrue(os.path.islink("/dev/stdout"))
            with open(out, "rb") as console:
                self.assertEqual(console.read(8), b"\x89PNG\r\n\x1a\n")

    def test_a_target_that_is_standard_input_is_refused_before_anything_is_written(self):
        with tempfile.TemporaryDirectory() as directory:
            with_analysis = os.path.join(directory, "fixture.json")
            run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
            for name, command in (("run", [BENCH_LAB, "--quick", ONE, "--json=/dev/stdin"]),
                                  ("explain", [BENCH_LAB, "--explain=" + with_analysis, "--json=/dev/stdin"]),
                                  ("plot", [sys.executable, PLOT_LAB, with_analysis, "/dev/stdin",
                                            os.path.join(directory, "r.png")])):
                with self.subTest(name):
                    result = subprocess.run(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, text=True, timeout=300)
                    self.assertEqual(result.returncode, FAILURE, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn("/dev/stdin", result.stderr)
                    self.assertIn("standard input", result.stderr)
                    self.assertEqual(result.stdout, "", "refused before anything is measured or shown")

    def test_compare_to_a_closed_full_or_broken_output_is_one_line(self):
        base = os.path.join(os.environ["FIXTURES"], "compare-base.json")
        new = os.path.join(os.environ["FIXTURES"], "compare-new.json")
        command = [sys.executable, COMPARE_LAB, base, new]
        closed = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                preexec_fn=lambda: os.close(1))
        with open("/dev/full", "w") as full:
            filled = subprocess.run(command, stdout=full, stderr=subprocess.PIPE, text=True)
        broken = subprocess.run(["sh", "-c", '"$@" | head -c 1 > /dev/null; exit "${PIPESTATUS:-0}"', "sh",
                                 sys.executable, COMPARE_LAB, "--sweeps", base, new], stderr=subprocess.PIPE, text=True)
        for name, result, message in (("closed", closed, "standard output is closed"),
                                      ("full", filled, "No space left on device")):
            with self.subTest(name):
                self.assertEqual(result.returncode, FAILURE)
                self.assertEqual(result.stderr.splitlines(), ["compare_lab.py: " + result.stderr.split(": ", 1)[1]
                                                              .rstrip("\n")])
                self.assertIn(message, result.stderr)
        self.assertNotIn("Traceback", broken.stderr)


def compared_pair(directory, extra):
    """Two results files of the fixture's, with `extra` more ceilings each: a chart of extra + 4 rows."""
    paths = []
    for name, scale in (("base", 1.0), ("new", 1.1)):
        results = reader.load(os.path.join(os.environ["FIXTURES"], "compare-base.json"))
        model = results["benchmarks"][0]
        for index in range(extra):
            results["benchmarks"] += [dict(model, run_name="ceiling/x%03d/real_time" % index,
                                           real_time=(100 + index + repetition) * scale) for repetition in range(3)]
        paths.append(os.path.join(directory, name + ".json"))
        with open(paths[-1], "w") as out:
            json.dump(results, out)
    return paths


class ChartsBesideTheirTarget(unittest.TestCase):
    def one_line(self, result, *words):
        self.assertEqual(result.returncode, FAILURE, result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)

    def test_no_page_or_roofline_is_named_after_a_device(self):
        with tempfile.TemporaryDirectory() as directory:
            with_analysis = os.path.join(directory, "fixture.json")
            run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
            self.one_line(run([PLOT_LAB, with_analysis, "/dev/null"], preexec_fn=None),
                          "/dev/null is not a regular file", "name the roofline's file")
            with open(os.path.join(directory, "out.png"), "wb") as console:
                result = subprocess.run([sys.executable, PLOT_LAB, with_analysis, "/dev/stdout"], stdout=console,
                                        stderr=subprocess.PIPE, text=True)
            self.one_line(result, "/dev/stdout is not a regular file")
            self.one_line(run([COMPARE_LAB] + compared_pair(directory, 60) + ["/dev/null"], preexec_fn=None),
                          "/dev/null is not a regular file, and the chart has 2 pages")
            for sibling in ("/dev/null-roofline.png", "/dev/stdout-roofline.png", "/dev/null-2.png"):
                self.assertFalse(os.path.lexists(sibling), sibling)

    def test_a_failure_after_a_first_file_names_both(self):
        with tempfile.TemporaryDirectory() as directory:
            with_analysis = os.path.join(directory, "fixture.json")
            run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
            chart, roofline = os.path.join(directory, "c.png"), os.path.join(directory, "missing", "r.png")
            self.one_line(run([PLOT_LAB, with_analysis, chart, roofline], preexec_fn=None),
                          roofline + " could not be written", "written: " + chart)
            os.mkdir(os.path.join(directory, "c-2.png"))  # what page 2 cannot replace
            self.one_line(run([COMPARE_LAB] + compared_pair(directory, 60) + [chart], preexec_fn=None),
                          os.path.join(directory, "c-2.png") + " could not be written", "written: " + chart)

    def test_pages_of_an_earlier_comparison_are_removed_or_named(self):
        with tempfile.TemporaryDirectory() as directory:
            chart = os.path.join(directory, "c.png")
            result = run([COMPARE_LAB] + compared_pair(directory, 110) + [chart], preexec_fn=None)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            os.rename(os.path.join(directory, "c-3.png"), os.path.join(directory, "kept"))
            os.mkdir(os.path.join(directory, "c-3.png"))  # not a page of ours to remove
            result = run([COMPARE_LAB] + compared_pair(directory, 0) + [chart], preexec_fn=None)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertIn("removed: %s-2.png, a page of an earlier comparison" % chart[:-4], result.stdout)
            self.assertIn("left: %s-3.png, a page of an earlier comparison, not of this one" % chart[:-4],
                          result.stdout)
            self.assertFalse(os.path.exists(os.path.join(directory, "c-2.png")))


@unittest.skipUnless(shutil.which("strace"), "needs strace to slow the chart's fsync")
class ScriptSignals(unittest.TestCase):
    def test_a_signal_during_a_charts_write_removes_it_and_ends_in_one_line(self):
        with tempfile.TemporaryDirectory() as directory:
            with_analysis = os.path.join(directory, "fixture.json")
            run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + with_analysis])
            for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
                with self.subTest(signal.Signals(number).name):
                    # Each fsync slowed by 3 s, so that the signal lands while the chart is being written.
                    traced = subprocess.Popen(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                               "inject=fsync:delay_exit=3000000", sys.executable, PLOT_LAB,
                                               with_analysis, os.path.join(directory, "c.png")],
                                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                    for _ in range(600):
                        if any(name.endswith(".partial") for name in os.listdir(directory)):
                            break
                        time.sleep(0.05)
                    with open("/proc/%d/task/%d/children" % (traced.pid, traced.pid)) as children:
                        os.kill(int(children.read().split()[0]), number)
                    _, stderr = traced.communicate(timeout=120)
                    self.assertEqual(traced.returncode, 128 + number, stderr)
                    self.assertEqual(stderr.splitlines(), ["plot_lab.py: ended by %s; no chart was left half-written"
                                                           % signal.Signals(number).name])
                    self.assertEqual(files_in(directory), ["fixture.json"])


def limited(resource_name, value):
    def limit():
        on_the_core()
        resource.setrlimit(resource_name, (value, value))
    return limit


class Limits(unittest.TestCase):
    CASES = [
        # name, flags, the limit, the message
        # 64 KiB: low for the kernels, and still enough for the loader to reach main (16 KiB is not, on Debian 13)
        ("stack", ["--quick", "--benchmark_filter=kernel/C"], limited(resource.RLIMIT_STACK, 64 * 1024),
         "the stack limit (ulimit -s) of 64 KiB is below"),
        ("open_files", ["--quick", ONE], limited(resource.RLIMIT_NOFILE, 4), "the open-file limit (ulimit -n) of 4"),
        ("address_space_for_openblas", ["--quick", "--benchmark_filter=^openblas/dgemv/"],
         limited(resource.RLIMIT_AS, 150000 * 1024), "the address-space limit (ulimit -v) of 150000 KiB"),
    ]

    def test_a_limit_too_low_is_named_before_the_run(self):
        for name, flags, limit, message in self.CASES:
            with self.subTest(name):
                result = run([BENCH_LAB] + flags, preexec_fn=limit)
                self.assertEqual(result.returncode, FAILURE, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertNotIn("[", result.stdout, "nothing measured")

    def test_too_little_free_space_for_the_results_is_named_before_the_run(self):
        with tempfile.TemporaryDirectory() as directory:
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32k", "tmpfs", directory],
                                     stderr=subprocess.PIPE, text=True)
            if mounted.returncode != 0:
                self.skipTest("a small tmpfs cannot be mounted here: " + mounted.stderr.strip())
            try:
                result = run([BENCH_LAB, "--quick", "--json=" + os.path.join(directory, "r.json")])
            finally:
                subprocess.run(["umount", directory], check=True)
            self.assertEqual(result.returncode, FAILURE, result.stderr)
            self.assertIn("KiB free, less than the", result.stderr)
            self.assertNotIn("[", result.stdout, "nothing measured")

    def test_a_cache_size_no_cache_has_is_refused_not_a_nan(self):
        with tempfile.TemporaryDirectory() as root:
            core = os.path.join(root, "cpu%d" % next(iter(os.sched_getaffinity(0))))
            for index, (level, kind, size) in enumerate([(1, "Data", "32K"), (2, "Unified", "512K"),
                                                          (3, "Unified", "%dK" % (2**62 // 1024))]):
                entry = os.path.join(core, "cache", "index%d" % index)
                os.makedirs(entry)
                for name, value in (("level", level), ("type", kind), ("size", size)):
                    with open(os.path.join(entry, name), "w") as out:
                        out.write("%s\n" % value)
            for cpu in os.sched_getaffinity(0):
                if not os.path.exists(os.path.join(root, "cpu%d" % cpu)):
                    os.symlink(core, os.path.join(root, "cpu%d" % cpu))
            result = run([BENCH_LAB, "--quick", "--benchmark_filter=ceiling/read/memory|ceiling/add_latency"],
                         environment={"BENCH_LAB_SYSFS_CPU": root})
            self.assertIn("is no cache's size", result.stderr)
            self.assertNotIn("nan", result.stdout)


def mutations(results):
    """(name, the file's text) for each way of breaking one field of results: every value of the
    wrong type, sign or size at each field the readers take."""
    values = [("null", None), ("string", "1"), ("list", []), ("object", {}), ("true", True), ("negative", -1),
              ("zero", 0), ("minus_zero", -0.0), ("subnormal", 1e-320), ("huge", "HUGE"), ("control", "a\x1bb\n"), ("c1_control", "a\x9b2Jb")]
    first = next(i for i, b in enumerate(results["benchmarks"]) if b.get("run_type") == "iteration")
    ceiling = next(i for i, b in enumerate(results["benchmarks"]) if b["name"].startswith("ceiling/add_latency"))
    fields = [("context", "cpu_model_name"), ("context", "host_name"), ("context", "caches"), ("context", "run_order"),
              ("benchmarks", first, "real_time"), ("benchmarks", first, "cpu_time"), ("benchmarks", first, "time_unit"),
              ("benchmarks", first, "name"), ("benchmarks", first, "run_name"), ("benchmarks", first, "run_type"),
              ("benchmarks", ceiling, "s_per_step"), ("benchmarks", first, "disturbed"),
              ("benchmarks", first, "error_occurred"), ("analysis",), ("analysis", "blocks"), ("analysis", "sweep"),
              ("analysis", "roofline", "bandwidth_roofs"), ("analysis", "roofline", "schedule_roofs"),
              ("analysis", "blocks", "D", "kernel", "chains"), ("analysis", "above_ceiling"),
              ("analysis", "thresholds"), ("analysis", "thresholds", "disturbed_share"),
              ("analysis", "blocks", "A", "openblas", "name"), ("analysis", "blocks", "A", "kernel", "bound"),
              ("analysis", "roofline", "points", 0, "label"), ("analysis", "model")]
    for path in fields:
        for value_name, value in values:
            changed = json.loads(json.dumps(results))
            holder = changed
            for key in path[:-1]:
                holder = holder[key]
            holder[path[-1]] = value
            text = json.dumps(changed).replace('"HUGE"', "1e400")
            yield "%s=%s" % ("/".join(map(str, path)), value_name), text
    good = json.dumps(results)
    yield "byte_order_mark", "\ufeff" + good
    yield "nul_then_garbage", good + "\0garbage"
    yield "nul_in_a_string", good.replace('"kernel_flags": "', '"kernel_flags": "\0', 1)
    yield "deep", "[" * 100000 + "]" * 100000
    yield "not_json", "{"
    yield "lone_surrogate", json.dumps(results)[:-1] + ', "x": "\\ud800"}'


class BothReadersJudgeAlike(unittest.TestCase):
    def test_each_mutated_file_is_refused_by_both_or_neither_in_one_line(self):
        with tempfile.TemporaryDirectory() as directory:
            fixture = os.path.join(directory, "fixture.json")
            self.assertEqual(run([BENCH_LAB, "--explain=" + FIXTURE, "--json=" + fixture]).returncode, SUCCESS)
            with open(fixture) as source:
                results = json.load(source)
            for name, text in mutations(results):
                with self.subTest(name):
                    path = os.path.join(directory, "mutated.json")
                    with open(path, "w", encoding="utf-8", errors="surrogatepass") as out:
                        out.write(text)
                    explained = run([BENCH_LAB, "--explain=" + path])
                    self.assertIn(explained.returncode, (0, 1), explained.stderr)
                    cpp_refuses = "not a bench-lab results file" in explained.stderr
                    try:
                        reader.load(path)
                        python_refuses = False
                    except reader.NotLabResults:
                        python_refuses = True
                    self.assertEqual(cpp_refuses, python_refuses, explained.stderr)
                    if cpp_refuses:
                        self.assertEqual(len(explained.stderr.splitlines()), 1, explained.stderr)
                        self.assertNotIn("bench-lab on ", explained.stdout, "no summary of a refused file")
                    for control in ("\x1b", "\x9b"):
                        self.assertNotIn(control, explained.stdout + explained.stderr)
                    compared = run([COMPARE_LAB, fixture, path], preexec_fn=None)
                    self.assertIn(compared.returncode, (0, 1), compared.stderr)
                    self.assertNotIn("Traceback", compared.stderr)
                    if compared.returncode == 1:
                        self.assertEqual(len(compared.stderr.splitlines()), 1, compared.stderr)

    def test_explain_is_linear_in_the_number_of_names(self):
        with open(FIXTURE) as source:
            results = json.load(source)
        ceiling = next(b for b in results["benchmarks"] if b["name"].startswith("ceiling/add_latency"))
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "many.json")
            results["benchmarks"] += [dict(ceiling, name="ceiling/x%d" % i, run_name="ceiling/x%d" % i)
                                      for i in range(100000)]
            with open(path, "w") as out:
                json.dump(results, out)
            result = run([BENCH_LAB, "--explain=" + path])  # quadratic, this took minutes
            self.assertIn(result.returncode, (0, 1), result.stderr)
            self.assertIn("bench-lab on ", result.stdout)


class MakeCompare(unittest.TestCase):
    def test_paths_are_handed_over_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as directory:
            new = os.path.join(directory, "cost$5 'q\".json")
            shutil.copy(os.path.join(os.environ["FIXTURES"], "compare-new.json"), new)
            chart = os.path.join(directory, "c$(shell touch %s/evaluated).png" % directory)
            result = subprocess.run(["make", "-s", "-C", os.environ["SOURCE_DIR"], "compare", "MAKE=true",
                                     "BUILD_DIR=" + os.environ["BUILD_DIR"],
                                     "BASE=" + os.path.join(os.environ["FIXTURES"], "compare-base.json"),
                                     "NEW=" + new, "CHART=" + chart], stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True, timeout=600)
            self.assertEqual(result.returncode, SUCCESS, result.stderr)
            self.assertIn("new:  " + new, result.stdout)
            self.assertTrue(os.path.exists(chart))
            self.assertFalse(os.path.exists(os.path.join(directory, "evaluated")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
