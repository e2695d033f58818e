#!/usr/bin/python3
"""Reads a linked executable's disassembly and checks where its timed loops lie.

  loop_placement_test.py --objdump OBJDUMP --build-type TYPE --sanitizers LIST BINARY
                         [--aligned F ...] [--within-block F ...]

For every function F named, the loops that do its arithmetic (for each
floating-point or vector arithmetic instruction, and each of the clock
probe's run of integer additions, the smallest loop that holds it) must start
on a 64-byte boundary; with --within-block they must also end
inside that 64-byte block (tools/disassembly.py finds the loops). Exits 1
naming each function, loop and offset that fails, and 77 (skipped) for a build that gives no
figures: an unoptimized one (build type Debug), where no compiler aligns
loops, and a sanitized one, whose checks split every loop into several."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from disassembly import BLOCK, disassemble, named, working_loops  # noqa: E402


def problems(functions, name, within_block):
    matches = named(functions, name)
    if not matches:
        return [f"{name}: not found in the executable"]
    found = []
    for full in matches:
        timed = working_loops(functions[full])
        if not timed:
            found.append(f"{name}: no loop with arithmetic found")
        for head, end in timed:
            offset, length = head % BLOCK, end - head
            where = f"{name}: loop at {head:#x} ({length} bytes)"
            if offset != 0:
                found.append(f"{where} starts {offset} bytes into a {BLOCK}-byte block")
            elif within_block and length > BLOCK:
                found.append(f"{where} lies across a {BLOCK}-byte boundary")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--build-type", default="")
    parser.add_argument("--sanitizers", default="")
    parser.add_argument("binary")
    parser.add_argument("--aligned", nargs="*", default=[])
    parser.add_argument("--within-block", nargs="*", default=[])
    options = parser.parse_args()
    if options.build_type == "Debug":
        print("skipped: an unoptimized build aligns no loop")
        return 77
    if options.sanitizers:
        print("skipped: a sanitizer's checks split every loop, so no head of the measured loop is kept")
        return 77
    functions = disassemble(options.objdump, options.binary)
    checks = [(name, False) for name in options.aligned] + [(name, True) for name in options.within_block]
    failed = 0
    for name, within_block in checks:
        for full in named(functions, name):
            for head, end in working_loops(functions[full]):
                print(f"{name}: loop at {head:#x}, offset {head % BLOCK}, {end - head} bytes")
        found = problems(functions, name, within_block)
        failed += bool(found)
        for problem in found:
            print("FAIL " + problem)
    print(f"{len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
