#!/usr/bin/python3
"""The command lines of plainbits' Python tools in tools/: a wrong call is
argparse's usage line and exit 2, with nothing run and no traceback; --help
says what each argument is; and the calls that the docs show are taken, with
the meaning they had."""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TOOLS = os.path.join(SOURCE, "tools")
SHIM_SPEED, FIGURES = "numpy_shim_speed.py", "plainbits_figures.py"
ARGUMENTS = {SHIM_SPEED: ["LIBPLAINBITS", "ROUNDS", "SIZE"], FIGURES: ["BUILD_DIR", "OUT_DIR", "FIRST_CORE", "threads"]}

# (tool, arguments, what the error names); BUILD stands for a build that is not there (a call taken
# runs nothing), OUT for a folder that must not be made.
WRONG_CALLS = [
    (SHIM_SPEED, [], "LIBPLAINBITS, ROUNDS, SIZE"),
    (SHIM_SPEED, ["libplainbits.so.0", "3"], "SIZE"),  # no size: nothing to time
    (SHIM_SPEED, ["libplainbits.so.0", "three", "64"], "ROUNDS"),
    (SHIM_SPEED, ["libplainbits.so.0", "0", "64"], "ROUNDS"),  # no round: no best to show
    (SHIM_SPEED, ["libplainbits.so.0", "3", "64", "-64"], "SIZE"),
    (SHIM_SPEED, ["libplainbits.so.0", "3", "64x64"], "SIZE"),
    (SHIM_SPEED, ["--rounds=3", "libplainbits.so.0", "3", "64"], "unrecognized arguments: --rounds=3"),
    (FIGURES, [], "BUILD_DIR, OUT_DIR, FIRST_CORE"),
    (FIGURES, ["BUILD", "OUT"], "FIRST_CORE"),
    (FIGURES, ["BUILD", "OUT", "first"], "FIRST_CORE"),
    (FIGURES, ["BUILD", "OUT", "-1"], "FIRST_CORE"),
    (FIGURES, ["BUILD", "OUT", str(10 ** 6)], "FIRST_CORE"),  # no such core: taskset would refuse it
    (FIGURES, ["BUILD", "OUT", "0", "thread"], "invalid choice: 'thread'"),  # once all figures, silently
    (FIGURES, ["BUILD", "OUT", "0", "threads", "sizes"], "unrecognized arguments: sizes"),
]

# A documented call of a tool: its path in the tree, then its arguments up to the end of the command.
DOCUMENTED = re.compile(r"tools/(%s|%s)((?:[ \t]+[^\s`|&;<>()]+)+)" % (re.escape(SHIM_SPEED), re.escape(FIGURES)))


def run(tool, arguments):
    return subprocess.run([sys.executable, os.path.join(TOOLS, tool)] + arguments, capture_output=True, text=True,
                          timeout=60)


def documented_calls():
    """Every call of the tools that the README, the docs and the results' logs show, as (tool, arguments)."""
    files = [os.path.join(SOURCE, "README.md"), os.path.join(SOURCE, "Makefile")]
    for folder, _, names in os.walk(os.path.join(SOURCE, "docs")):
        files += [os.path.join(folder, name) for name in names if name.endswith((".md", ".txt"))]
    calls = []
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as text:
            for line in text:
                calls += [(found.group(1), shlex.split(found.group(2))) for found in DOCUMENTED.finditer(line)]
    return calls


def figures_taken(arguments):
    """What plainbits_figures.py makes of a command line, read without running it: its settings, as JSON."""
    code = ("import json, sys; sys.path.insert(0, %r); import plainbits_figures as f; "
            "print(json.dumps([f.BUILD, f.OUT, f.FIRST, f.THREADS_ONLY]))" % TOOLS)
    done = subprocess.run([sys.executable, "-c", code] + arguments, capture_output=True, text=True, timeout=60)
    return json.loads(done.stdout) if done.returncode == 0 else done.stderr


class WrongCalls(unittest.TestCase):
    def test_each_is_the_usage_and_exit_2_with_nothing_run(self):
        for tool, arguments, named in WRONG_CALLS:
            with self.subTest(tool=tool, arguments=arguments), tempfile.TemporaryDirectory() as directory:
                stand_ins = {"BUILD": os.path.join(directory, "build"), "OUT": os.path.join(directory, "figures")}
                result = run(tool, [stand_ins.get(a, a) for a in arguments])
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertTrue(lines[0].startswith("usage: %s " % tool), lines[0])
                self.assertTrue(lines[1].startswith("%s: error: " % tool), lines[1])
                self.assertIn(named, lines[1])
                self.assertFalse(os.path.exists(stand_ins["OUT"]))


class Help(unittest.TestCase):
    def test_every_argument_is_in_the_usage_and_said_what_it_is(self):
        for tool, names in ARGUMENTS.items():
            with self.subTest(tool=tool):
                result = run(tool, ["--help"])
                self.assertEqual(result.returncode, 0, result.stderr)
                usage = result.stdout.splitlines()[0]
                for name in names:
                    self.assertRegex(usage, r"[ \[]%s\b" % re.escape(name))
                    self.assertRegex(result.stdout, r"(?m)^  %s +\S" % re.escape(name))


class DocumentedCalls(unittest.TestCase):
    def test_the_docs_calls_are_taken_with_the_meaning_they_had(self):
        calls = documented_calls()
        for tool in ARGUMENTS:  # the search finds them: none found would check nothing
            self.assertIn(tool, [found for found, _ in calls])
        sys.path.insert(0, TOOLS)
        import numpy_shim_speed
        for tool, arguments in calls:
            with self.subTest(tool=tool, arguments=arguments):
                if tool == SHIM_SPEED:
                    given = numpy_shim_speed.arguments([tool] + arguments)
                    self.assertEqual([given.library, given.rounds, given.sizes],
                                     [arguments[0], int(arguments[1]), [int(n) for n in arguments[2:]]])
                else:
                    self.assertEqual(figures_taken(arguments),
                                     [arguments[0], arguments[1], int(arguments[2]), arguments[3:] == ["threads"]])


if __name__ == "__main__":
    unittest.main(verbosity=2)
