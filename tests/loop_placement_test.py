#!/usr/bin/python3
"""Reads a linked executable's disassembly and checks where its timed loops lie
and what they keep in registers.

  loop_placement_test.py --objdump OBJDUMP --build-type TYPE --sanitizers LIST BINARY
                         [--aligned F ...] [--within-block F ...] [--no-spill F ...] [--prefetching F ...]
                         [--expectations SOURCE ...]

The checks of each function are named on the command line or, with
--expectations, beside the function in its source, a line each:

  // placement of benchmark_A: within-block
  // placement of register_tile<double __vector(8), ...>: prefetching

(the second names the instantiations whose template arguments begin so).

For every function F named, the loops that do its arithmetic (for each
floating-point or vector arithmetic instruction, and each of the clock probe's
run of integer additions, the smallest loop that holds it) must start on a
64-byte boundary; with --within-block they must also end inside that 64-byte
block; with --no-spill they must store nothing and load no vector register
from the stack, as a spilled sum or operand does. With --prefetching, F itself
must prefetch, as its source asks and a compiler may silently drop
(tools/disassembly.py finds the loops, the spills and the prefetches). Each
instantiation of F is checked. Exits 1 naming each function, loop and offset
or instruction that fails, and 77 (skipped) for a build that gives no figures:
an unoptimized one (build type Debug), where no compiler aligns loops or keeps
values in registers, and a sanitized one, whose checks split every loop into
several and take registers of their own."""
import argparse
import re
import sys

from disassembly import BLOCK, disassemble, keeps_frame_pointer, named, prefetches, spills, working_loops


def placement_problems(name, timed, within_block):
    found = []
    for head, end in timed:
        offset, length = head % BLOCK, end - head
        where = f"{name}: loop at {head:#x} ({length} bytes)"
        if offset != 0:
            found.append(f"{where} starts {offset} bytes into a {BLOCK}-byte block")
        elif within_block and length > BLOCK:
            found.append(f"{where} lies across a {BLOCK}-byte boundary")
    return found


def spill_problems(name, instructions, timed):
    frame_pointer = keeps_frame_pointer(instructions)
    return [f"{name}: loop at {head:#x} spills at {address:#x}: {mnemonic} {operands}"
            for head, end in timed
            for address, mnemonic, operands in instructions
            if head <= address < end and spills(mnemonic, operands, frame_pointer)]


def prefetch_problems(name, instructions):
    return [] if any(prefetches(mnemonic) for _, mnemonic, _ in instructions) else [f"{name}: prefetches nothing"]


def problems(functions, name, check):
    matches = named(functions, name)
    if not matches:
        return [f"{name}: not found in the executable"]
    found = []
    for full in matches:
        instructions = functions[full]
        if check == "prefetching":
            found += prefetch_problems(full, instructions)
            continue
        timed = working_loops(instructions)
        if not timed:
            found.append(f"{name}: no loop with arithmetic found")
        elif check == "no-spill":
            found += spill_problems(full, instructions, timed)
        else:
            found += placement_problems(name, timed, check == "within-block")
    return found


CHECKS = ("aligned", "within-block", "no-spill", "prefetching")
EXPECTATION = re.compile(r"^\s*// placement of (.+): ((?:%s)(?:, (?:%s))*)\s*$" % ("|".join(CHECKS), "|".join(CHECKS)))


def expectations(paths):
    """(function, check) of each expectation line of the sources."""
    found = []
    for path in paths:
        with open(path, encoding="utf-8") as source:
            for line in source:
                match = EXPECTATION.match(line)
                if match:
                    name = match.group(1).removesuffix(", ...>")
                    found += [(name, check) for check in match.group(2).split(", ")]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--build-type", default="")
    parser.add_argument("--sanitizers", default="")
    parser.add_argument("binary")
    parser.add_argument("--aligned", nargs="*", default=[])
    parser.add_argument("--within-block", nargs="*", default=[])
    parser.add_argument("--no-spill", nargs="*", default=[])
    parser.add_argument("--prefetching", nargs="*", default=[])
    parser.add_argument("--expectations", nargs="*", default=[])
    options = parser.parse_args()
    if options.build_type == "Debug":
        print("skipped: an unoptimized build aligns no loop and keeps its values in memory")
        return 77
    if options.sanitizers:
        print("skipped: a sanitizer's checks split every loop, so no head of the measured loop is kept")
        return 77
    functions = disassemble(options.objdump, options.binary)
    checks = ([(name, "aligned") for name in options.aligned] +
              [(name, "within-block") for name in options.within_block] +
              [(name, "no-spill") for name in options.no_spill] +
              [(name, "prefetching") for name in options.prefetching] +
              expectations(options.expectations))
    if options.expectations and not checks:
        print("FAIL no expectation in " + " ".join(options.expectations))
        return 1
    failed = 0
    for name, check in checks:
        for full in named(functions, name):
            for head, end in working_loops(functions[full]):
                print(f"{name} ({check}): loop at {head:#x}, offset {head % BLOCK}, {end - head} bytes")
        found = problems(functions, name, check)
        failed += bool(found)
        for problem in found:
            print("FAIL " + problem)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
