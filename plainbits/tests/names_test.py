#!/usr/bin/python3
"""The names of the routine table, the header and the docs agree: the header
declares exactly the table's C functions, and the docs name every function
and status of the header and every BLAS name of the table.

  names_test.py --docs DOCS ... --headers HEADER ... --functions NAME ... --blas NAME ..."""
import argparse
import re
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--docs", nargs="+", required=True)
    parser.add_argument("--headers", nargs="+", required=True)
    parser.add_argument("--functions", nargs="+", required=True)
    parser.add_argument("--blas", nargs="*", default=[])
    options = parser.parse_args()
    text = ""
    for path in options.headers:
        with open(path, encoding="utf-8") as header:
            text += header.read()
    documented = set()
    for path in options.docs:
        with open(path, encoding="utf-8") as docs:
            documented |= set(re.findall(r"\w+", docs.read()))
    declared = set(re.findall(r"PLAINBITS_API\s[^;]*?\b(plainbits_\w+)\s*\(", text))
    statuses = set(re.findall(r"\b(PLAINBITS_(?:OK|ERR_\w+))\s*=", text))
    problems = []
    for name in sorted(declared - set(options.functions)):
        problems.append(f"{name}: declared in the headers, not in the routine table")
    for name in sorted(set(options.functions) - declared):
        problems.append(f"{name}: in the routine table, not declared in the headers")
    for name in sorted((declared | statuses | set(options.blas)) - documented):
        problems.append(f"{name}: not named in the docs")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(declared) + len(statuses) + len(options.blas) - len(problems)} passed, {len(problems)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
