"""The exit statuses of bench-lab and its scripts, from the one list beside
this module (exit_statuses.json), and that list written out: as the guide's
table and as a manual page's EXIT STATUS section.

    python3 -m benchlab.exit_status manual COMMAND OUT.h2m
    python3 -m benchlab.exit_status table
"""
import argparse
import json
import os
import sys

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_statuses.json"), encoding="utf-8") as _source:
    LIST = json.load(_source)

STATUS = {entry["name"]: entry["status"] for entry in LIST["statuses"]}
SUCCESS = STATUS["success"]
FAILURE = STATUS["failure"]
REFUSED_CALL = STATUS["refused_call"]
SIGNAL = STATUS["signal"]  # 128 + the signal's number


def markdown_table():
    """The guide's table: a row a status, a column a command."""
    columns = LIST["columns"]
    lines = ["| Status | %s |" % " | ".join("`%s`" % column for column in columns),
             "|" + "---|" * (len(columns) + 1)]
    for entry in LIST["statuses"]:
        lines.append("| %s | %s |" % (entry["shown"], " | ".join(entry[column] for column in columns)))
    return "\n".join(lines) + "\n"


def roff(text):
    """Text as a manual page's line: its hyphens as hyphens, no line starting a request."""
    return text.replace("\\", "\\e").replace("-", "\\-")


def manual_section(command):
    """help2man's [EXIT STATUS] section of a command; bench-lab's says what --explain's statuses mean too."""
    lines = ["[EXIT STATUS]"]
    for entry in LIST["statuses"]:
        meaning = entry[command]
        explain = entry.get(command + " --explain", "")
        if explain:
            meaning = "%s; with --explain: %s" % (meaning, explain) if meaning else "with --explain: " + explain
        if meaning:
            lines += [".TP", ".B %s" % entry["shown"], roff(meaning) + "."]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(prog="benchlab.exit_status", description=__doc__.split("\n\n")[0])
    kinds = parser.add_subparsers(dest="kind", required=True)
    manual = kinds.add_parser("manual", help="a command's EXIT STATUS section, for help2man's --include")
    manual.add_argument("command", choices=[column for column in LIST["columns"] if " " not in column])
    manual.add_argument("out", metavar="OUT.h2m")
    kinds.add_parser("table", help="the guide's table")
    given = parser.parse_args(argv)
    if given.kind == "table":
        sys.stdout.write(markdown_table())
        return SUCCESS
    with open(given.out, "w", encoding="utf-8") as out:
        out.write(manual_section(given.command))
    return SUCCESS


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
