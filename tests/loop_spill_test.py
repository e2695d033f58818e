#!/usr/bin/python3
"""Reads a linked executable's disassembly and checks that the schedules'
micro-kernels keep their values in registers.

  loop_spill_test.py --objdump OBJDUMP --build-type TYPE --sanitizers LIST BINARY FUNCTION...

For every function named, in each of its instantiations (one a path), the
loops that do its arithmetic (tools/disassembly.py finds them) must store
nothing and load no vector register from the stack: a spilled sum or operand
does both. Exits 1 naming each function, loop and instruction that fails,
and 77 (skipped) for a build whose registers say nothing of the optimized
one: an unoptimized one (build type Debug) and a sanitized one."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from disassembly import disassemble, keeps_frame_pointer, named, spills, working_loops  # noqa: E402


def problems(functions, name):
    matches = named(functions, name)
    if not matches:
        return [f"{name}: not found in the executable"]
    found = []
    for full in matches:
        instructions = functions[full]
        frame_pointer = keeps_frame_pointer(instructions)
        loops = working_loops(instructions)
        if not loops:
            found.append(f"{full}: no loop with arithmetic found")
        for head, end in loops:
            for address, mnemonic, operands in instructions:
                if head <= address < end and spills(mnemonic, operands, frame_pointer):
                    found.append(f"{full}: loop at {head:#x} spills at {address:#x}: {mnemonic} {operands}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--build-type", default="")
    parser.add_argument("--sanitizers", default="")
    parser.add_argument("binary")
    parser.add_argument("functions", nargs="+")
    options = parser.parse_args()
    if options.build_type == "Debug":
        print("skipped: an unoptimized build keeps every value in memory")
        return 77
    if options.sanitizers:
        print("skipped: a sanitizer's checks take registers of their own")
        return 77
    functions = disassemble(options.objdump, options.binary)
    failed = 0
    for name in options.functions:
        for full in named(functions, name):
            for head, end in working_loops(functions[full]):
                print(f"{full}: loop at {head:#x}, {end - head} bytes")
        found = problems(functions, name)
        failed += bool(found)
        for problem in found:
            print("FAIL " + problem)
    print(f"{len(options.functions) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
