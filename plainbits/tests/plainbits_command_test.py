#!/usr/bin/python3
"""The plainbits command: its lines, in their order and wording, for each source
of the path and the thread count and for each libblas.so.3 a program may find
(plainbits' own, found first or preloaded, another BLAS, none that loads); its
--help and --version; a wrong call is the usage and exit 2 with nothing on
standard output; and its manual page names every line.

  plainbits_command_test.py COMMAND PLAINBITS_BLAS MANUAL_PAGE

LD_LIBRARY_PATH names the folder where the command finds libplainbits.so.0 (none installed).
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

COMMAND, BLAS, MANUAL = (os.path.realpath(argument) for argument in sys.argv[1:4])
BLAS_FOLDER = os.path.dirname(BLAS)
LABELS = ["version", "library", "contract", "path", "runnable paths", "threads", "libblas.so.3",
          "libblas.so.3 is plainbits"]
# The BLAS of the system that the command may find in place of plainbits' (the reference's folder).
MULTIARCH = subprocess.run(["gcc", "-print-multiarch"], capture_output=True, text=True).stdout.strip()
REFERENCE = "/usr/lib/%s/blas/libblas.so.3" % MULTIARCH
CPUS = len(os.sched_getaffinity(0))


def run(arguments=(), **environment):
    """The command's (status, stdout, stderr), in an environment without the variables it reads but those given."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("PLAINBITS_PATH", "PLAINBITS_THREADS", "OMP_NUM_THREADS", "LD_PRELOAD")}
    env.update(environment)
    # a case's folder first, then the one the test is given (where the command finds libplainbits.so.0)
    folders = [environment.get("LD_LIBRARY_PATH"), os.environ.get("LD_LIBRARY_PATH")]
    env["LD_LIBRARY_PATH"] = ":".join(folder for folder in folders if folder)
    done = subprocess.run([COMMAND] + list(arguments), capture_output=True, text=True, env=env, timeout=60)
    return done.returncode, done.stdout, done.stderr


def lines_of(stdout):
    """The lines as {label: value}, checking that they are the labels, each once, in order."""
    labels, values = [], {}
    for line in stdout.splitlines():
        label, _, value = line.partition(": ")
        labels.append(label)
        values[label] = value
    assert labels == LABELS, stdout
    return values


class Lines(unittest.TestCase):
    def test_every_line_in_order(self):
        status, stdout, stderr = run()
        self.assertEqual((status, stderr), (0, ""))
        values = lines_of(stdout)
        self.assertRegex(values["version"], r"^\d+\.\d+\.\d+$")
        self.assertTrue(os.path.isabs(values["library"]) and "libplainbits.so" in values["library"], values)
        self.assertRegex(values["contract"], r"^\d+$")
        runnable = values["runnable paths"].split(" ")
        self.assertEqual(values["path"], "%s (the widest this processor runs)" % runnable[0])
        self.assertIn(values["libblas.so.3 is plainbits"], ("yes", "no"))
        self.assertEqual(stdout, run()[1], "two runs, other lines")

    def test_version_alone(self):
        self.assertEqual(run(["--version"]), (0, lines_of(run()[1])["version"] + "\n", ""))

    def test_help_says_every_line(self):
        status, stdout, stderr = run(["--help"])
        self.assertEqual((status, stderr), (0, ""))
        self.assertTrue(stdout.startswith("Usage: plainbits [--help | --version]\n"), stdout)
        for word in ("version", "library", "contract", "path", "paths this processor runs", "thread count",
                     "libblas.so.3", "plainbits' BLAS", "--help", "--version", "PLAINBITS_PATH",
                     "PLAINBITS_THREADS", "OMP_NUM_THREADS", "Exit status"):
            self.assertIn(word, stdout.replace("\n", " "))

    def test_wrong_calls(self):
        for arguments in (["-h"], ["--threads=2"], ["--help", "--version"], ["--version", "x"], ["blas"]):
            with self.subTest(arguments=arguments):
                status, stdout, stderr = run(arguments)
                self.assertEqual((status, stdout), (2, ""))
                self.assertTrue(stderr.startswith("plainbits: %s: no such argument\nUsage: plainbits " % arguments[0]),
                                stderr)

    def test_manual_page_names_every_line(self):
        with open(MANUAL, encoding="utf-8") as page:
            text = page.read()
        for label in LABELS:
            self.assertIn("\n.B %s:\n" % label, text)
        for option in ("--help", "--version"):
            self.assertIn("\n.B %s\n" % option.replace("-", "\\-"), text)


class PathAndThreads(unittest.TestCase):
    def test_path_and_where_it_came_from(self):
        runnable = lines_of(run()[1])["runnable paths"].split(" ")
        cases = [({"PLAINBITS_PATH": runnable[-1]}, "%s (PLAINBITS_PATH)" % runnable[-1]),
                 ({"PLAINBITS_PATH": "none-such"},
                  "%s (the widest this processor runs; PLAINBITS_PATH=none-such is none it runs)" % runnable[0])]
        for environment, path in cases:
            with self.subTest(environment=environment):
                self.assertEqual(lines_of(run(**environment)[1])["path"], path)

    def test_threads_and_where_they_came_from(self):
        cases = [({}, "%d (the process's CPUs)" % CPUS),
                 ({"PLAINBITS_THREADS": "1"}, "1 (PLAINBITS_THREADS)"),
                 ({"PLAINBITS_THREADS": " 1 ", "OMP_NUM_THREADS": "2"}, "1 (PLAINBITS_THREADS)"),
                 ({"PLAINBITS_THREADS": "0", "OMP_NUM_THREADS": "1,2"}, "1 (OMP_NUM_THREADS)"),
                 ({"PLAINBITS_THREADS": "2x", "OMP_NUM_THREADS": "1"}, "1 (OMP_NUM_THREADS)"),
                 ({"PLAINBITS_THREADS": "-1", "OMP_NUM_THREADS": "x"}, "%d (the process's CPUs)" % CPUS),
                 ({"PLAINBITS_THREADS": "100000"},
                  "%d (PLAINBITS_THREADS asks for 100000; at most the process's CPUs)" % CPUS)]
        for environment, threads in cases:
            with self.subTest(environment=environment):
                self.assertEqual(lines_of(run(**environment)[1])["threads"], threads)


class WhatLibblasIs(unittest.TestCase):
    def blas_lines(self, **environment):
        values = lines_of(run(**environment)[1])
        return values["libblas.so.3"], values["libblas.so.3 is plainbits"]

    def test_plainbits_found_first(self):
        self.assertEqual(self.blas_lines(LD_LIBRARY_PATH=BLAS_FOLDER), (BLAS, "yes"))

    def test_plainbits_through_a_link(self):
        """As the alternatives make it: a libblas.so.3 that links to plainbits' file."""
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "libblas.so.3")
            os.symlink(BLAS, link)
            self.assertEqual(self.blas_lines(LD_LIBRARY_PATH=folder), ("%s -> %s" % (link, BLAS), "yes"))

    def test_plainbits_preloaded(self):
        # (a command built with AddressSanitizer wants its runtime first: it comes right after)
        self.assertEqual(self.blas_lines(LD_PRELOAD=BLAS, ASAN_OPTIONS="verify_asan_link_order=0"), (BLAS, "yes"))

    @unittest.skipUnless(os.path.exists(REFERENCE), "no reference BLAS (libblas3) at " + REFERENCE)
    def test_another_blas(self):
        found, plainbits = self.blas_lines(LD_LIBRARY_PATH=os.path.dirname(REFERENCE))
        self.assertEqual((found.split(" -> ")[0], plainbits), (REFERENCE, "no"))
        self.assertEqual(os.path.realpath(REFERENCE), found.split(" -> ")[-1])

    def test_none_that_loads(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "libblas.so.3"), "w") as broken:
                broken.write("not a library\n")
            found, plainbits = self.blas_lines(LD_LIBRARY_PATH=folder)
            self.assertTrue(found.startswith("not found (") and found.endswith(")"), found)
            self.assertEqual(plainbits, "no")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
