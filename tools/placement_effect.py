#!/usr/bin/python3
"""The effect of a loop's placement alone on block A's time.

  placement_effect.py place KERNELS.s OFFSET OUT.s
      Copies the assembly of the kernels, benchmark_A renamed placed_A_OFFSET,
      with OFFSET bytes of no-ops after the alignment of its loop: the loop then
      starts OFFSET bytes into a 64-byte block. The no-ops run once per call;
      the loop's machine code is the same in every copy.
  placement_effect.py report --objdump OBJDUMP TIME_OFFSETS
      Prints where each copy's inner loop lies in the linked driver, then runs
      it held to the core this runs on: it times the copies alternately and
      prints each one's best and median."""
import argparse
import os
import re
import subprocess
import sys

from disassembly import BLOCK, disassemble, working_loops

KERNEL = re.compile(r"^(_Z11benchmark_A\w*):$")


def place(source, offset, output):
    lines = open(source).read().splitlines()
    symbol = next(found.group(1) for found in map(KERNEL.match, lines) if found)
    name = f"placed_A_{offset}"
    placed, inside, padded = [], False, False
    for line in lines:
        if line == symbol + ":":
            inside = True
        elif inside and ".cfi_endproc" in line:
            inside = False
        placed.append(line.replace(symbol, name))
        # Inside benchmark_A, the first 64-byte alignment is its loop's.
        if inside and not padded and ".p2align 6" in line:
            if offset > 0:
                placed.append(f"\t.nops {offset}")
            padded = True
    with open(output, "w") as out:
        out.write("\n".join(placed) + "\n")


def this_core():
    """The core this process runs on: field 39 of /proc/self/stat."""
    with open("/proc/self/stat") as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[37])


def report(objdump, driver):
    functions = disassemble(objdump, driver)
    print("where each copy's inner loop lies:")
    copies = [full for full in functions if full.startswith("placed_A_")]
    for full in sorted(copies, key=lambda name: int(name.rsplit("_", 1)[1])):
        for head, end in working_loops(functions[full]):
            print(f"{full}: loop at {head:#x}, offset {head % BLOCK}, {end - head} bytes")
    os.sched_setaffinity(0, {this_core()})
    sys.stdout.flush()  # these lines first, also into a file or a pipe, before the driver's own
    return subprocess.run([driver]).returncode


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    place_command = commands.add_parser("place")
    place_command.add_argument("source")
    place_command.add_argument("offset", type=int)
    place_command.add_argument("output")
    report_command = commands.add_parser("report")
    report_command.add_argument("--objdump", default="objdump")
    report_command.add_argument("driver")
    options = parser.parse_args()
    if options.command == "place":
        place(options.source, options.offset, options.output)
        return 0
    return report(options.objdump, options.driver)


if __name__ == "__main__":
    sys.exit(main())
