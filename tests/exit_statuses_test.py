#!/usr/bin/python3
"""The one list of exit statuses (lab/benchlab/exit_statuses.json) is what
each of its readers says: the guide's table, the manual pages this build
made, and the enumeration bench-lab is compiled with. What the programs
return is lab_test.py's, whose tables name these statuses.

Paths from the environment: SOURCE_DIR, BUILD_DIR; the package from PYTHONPATH."""
import os
import re
import unittest

from benchlab import exit_status

SOURCE = os.environ["SOURCE_DIR"]
BUILD = os.environ["BUILD_DIR"]


class ExitStatuses(unittest.TestCase):
    def test_the_guides_table_is_the_list(self):
        with open(os.path.join(SOURCE, "docs", "lab-guide.md"), encoding="utf-8") as guide:
            self.assertIn(exit_status.markdown_table(), guide.read())

    def test_the_enumeration_is_the_list(self):
        with open(os.path.join(BUILD, "lab", "model", "include", "model", "exit_status.h"), encoding="utf-8") as header:
            found = dict(re.findall(r"^  exit_(\w+) = (\d+),$", header.read(), re.M))
        self.assertEqual({name: int(value) for name, value in found.items()}, exit_status.STATUS)

    def test_each_manual_page_gives_its_commands_statuses(self):
        for command in ("bench-lab", "bench-lab-plot", "bench-lab-compare"):
            page = os.path.join(BUILD, command + ".1")
            if not os.path.exists(page):
                continue  # not made in this build (no help2man, or no Python for the scripts)
            with self.subTest(command=command), open(page, encoding="utf-8") as text:
                self.assertIn(exit_status.manual_section(command).replace("[EXIT STATUS]\n", ""), text.read())

    def test_every_status_has_a_name_a_number_and_a_meaning_for_bench_lab(self):
        self.assertEqual([exit_status.SUCCESS, exit_status.FAILURE, exit_status.REFUSED_CALL, exit_status.SIGNAL],
                         [0, 1, 2, 128])
        for entry in exit_status.LIST["statuses"]:
            self.assertTrue(entry["bench-lab"], entry["name"])


if __name__ == "__main__":
    unittest.main()
