#!/usr/bin/python3
"""Reads a linked executable's disassembly and checks where its timed loops lie.

  loop_placement_test.py --objdump OBJDUMP --build-type TYPE --sanitizers LIST BINARY
                         [--aligned F ...] [--within-block F ...]

For every function F named, the loops that do its arithmetic (for each
floating-point or vector arithmetic instruction, the smallest loop that holds
it) must start on a 64-byte boundary; with --within-block they must also end
inside that 64-byte block. A loop is the range from the target of a backward
branch that closes a cycle to the end of the last branch back to it. Exits 1 naming each function,
loop and offset that fails, and 77 (skipped) for a build that gives no
figures: an unoptimized one (build type Debug), where no compiler aligns
loops, and a sanitized one, whose checks split every loop into several."""
import argparse
import re
import subprocess
import sys

BLOCK = 64
FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
TARGET = re.compile(r"(?:\b|0x)([0-9a-f]+) <")
# Branches of x86-64 and AArch64.
BRANCH = re.compile(r"^(j[a-z]+|b(\.[a-z]+)?|cbn?z|tbn?z)$")
# The work of a timed loop: floating-point arithmetic, scalar or vector, fused
# multiply-adds (the fused ceiling), and integer vector additions.
X86_WORK = re.compile(r"^v?((add|sub|mul)[sp]d|padd[bwdq]|fmadd\d+[sp]d)$")
ARM_WORK = re.compile(r"^f(add|sub|mul|mla)$")
ARM_VECTOR_ADD = re.compile(r"^add$")


def is_work(mnemonic, operands):
    if X86_WORK.match(mnemonic) or ARM_WORK.match(mnemonic):
        return True
    return bool(ARM_VECTOR_ADD.match(mnemonic)) and re.match(r"v\d+\.", operands) is not None


def disassemble(objdump, binary):
    """Instructions (address, mnemonic, operands) of each function, by demangled name."""
    listing = subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", binary], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    functions, current = {}, None
    for line in listing.splitlines():
        found = FUNCTION.match(line)
        if found:
            current = functions.setdefault(found.group(2), [])
            continue
        found = INSTRUCTION.match(line)
        if found and current is not None:
            current.append((int(found.group(1), 16), found.group(2), found.group(3)))
    return functions


def branch_target(mnemonic, operands):
    target = TARGET.search(operands)
    return int(target.group(1), 16) if BRANCH.match(mnemonic) and target else None


def falls_through(mnemonic):
    return mnemonic not in ("jmp", "jmpq", "b", "ret", "retq")


def reaches(instructions, start, goal, low, high):
    """Whether control can flow from address start to address goal without leaving [low, high)."""
    index_of = {address: index for index, (address, _, _) in enumerate(instructions)}
    seen, pending = set(), [start]
    while pending:
        address = pending.pop()
        if address == goal:
            return True
        if address in seen or not low <= address < high or address not in index_of:
            continue
        seen.add(address)
        index = index_of[address]
        _, mnemonic, operands = instructions[index]
        target = branch_target(mnemonic, operands)
        if target is not None:
            pending.append(target)
        if falls_through(mnemonic) and index + 1 < len(instructions):
            pending.append(instructions[index + 1][0])
    return False


def loops(instructions):
    """(head, end) of every loop: backward branches that close a cycle, grouped by their target.
    A jump back from code placed after the loop (a cold path returning into it) closes none."""
    first = instructions[0][0]
    ends = {}
    for index, (address, mnemonic, operands) in enumerate(instructions):
        head = branch_target(mnemonic, operands)
        if head is None or not first <= head <= address:
            continue
        end = instructions[index + 1][0] if index + 1 < len(instructions) else address + 4
        if reaches(instructions, head, address, head, end):
            ends[head] = max(ends.get(head, 0), end)
    return sorted(ends.items())


def working_loops(instructions):
    """The smallest loop around each arithmetic instruction."""
    found = set()
    all_loops = loops(instructions)
    for address, mnemonic, operands in instructions:
        if not is_work(mnemonic, operands):
            continue
        around = [(end - head, head, end) for head, end in all_loops if head <= address < end]
        if around:
            _, head, end = min(around)
            found.add((head, end))
    return sorted(found)


def named(functions, name):
    """The functions called `name` in any namespace, whatever their parameters or template
    arguments; not their cold parts."""
    pattern = re.compile(r"(^|[\s:])" + re.escape(name) + r"[<(]")
    return [full for full in functions if (full == name or pattern.search(full)) and "[clone" not in full]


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
