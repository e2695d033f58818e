"""The chart scripts' command lines: named as they were typed (bench-lab-plot
once installed, plot_lab.py in the source tree), with the usage line, the
arguments and the options under the headings that help2man makes into a
manual page's SYNOPSIS and OPTIONS. A wrong call ends in argparse's usage
message and the exit status of a refused call."""
import argparse
import os
import sys

from . import exit_status
from .console_text import console_text


class _Formatter(argparse.HelpFormatter):
    def add_usage(self, usage, actions, groups, prefix=None):
        super().add_usage(usage, actions, groups, "Usage: " if prefix is None else prefix)

    def _format_usage(self, usage, actions, groups, prefix):
        # The usage on one line, however long: help2man takes that line whole as the page's SYNOPSIS.
        width, self._width = self._width, 10 ** 6
        try:
            return super()._format_usage(usage, actions, groups, prefix)
        finally:
            self._width = width


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        self.exit(exit_status.REFUSED_CALL, "%s: error: %s\n" % (self.prog, console_text(message)))


def parser(argv, description):
    made = _Parser(prog=os.path.basename(argv[0]), description=description, formatter_class=_Formatter)
    made._positionals.title = "Arguments"
    made._optionals.title = "Options"
    return made
