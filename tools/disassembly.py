"""Reads a linked executable's disassembly (GNU objdump) and finds its loops,
and in them the spills and the prefetches.

A loop is the range from the target of a backward branch that closes a cycle
to the end of the last branch back to it; the working loops of a function are
the smallest loop around each of its floating-point or vector arithmetic
instructions, and around the clock probe's run of dependent integer
additions: the timed loops. x86-64 and AArch64."""
import re
import subprocess

# The block of instruction fetch that a timed loop should start on.
BLOCK = 64
FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
TARGET = re.compile(r"(?:\b|0x)([0-9a-f]+) <")
# Branches of x86-64 and AArch64.
BRANCH = re.compile(r"^(j[a-z]+|b(\.[a-z]+)?|cbn?z|tbn?z)$")
# The work of a timed loop: floating-point arithmetic, scalar or vector, fused
# multiply-adds (the fused ceiling), and integer vector additions.
X86_WORK = re.compile(r"^v?((add|sub|mul)[sp][sd]|padd[bwdq]|fmadd\d+[sp][sd])$")
ARM_WORK = re.compile(r"^f(add|sub|mul|mla)$")
ARM_VECTOR_ADD = re.compile(r"^add$")


# The clock probe's chain: the same integer addition of an immediate to one
# register, written out many times in a row; a loop's counter is never a run.
INTEGER_ADD = re.compile(r"^add[lq]?$")
CLOCK_RUN = 4


def is_work(mnemonic, operands):
    if X86_WORK.match(mnemonic) or ARM_WORK.match(mnemonic):
        return True
    return bool(ARM_VECTOR_ADD.match(mnemonic)) and re.match(r"v\d+\.", operands) is not None


def in_clock_run(instructions, index):
    """Whether the instruction at index is one of a run of CLOCK_RUN or more equal integer additions."""
    mnemonic, operands = instructions[index][1], instructions[index][2]
    if not INTEGER_ADD.match(mnemonic) or ("$" not in operands and "#" not in operands):
        return False
    same = lambda i: 0 <= i < len(instructions) and instructions[i][1:] == (mnemonic, operands)  # noqa: E731
    start = index
    while same(start - 1):
        start -= 1
    end = index
    while same(end + 1):
        end += 1
    return end - start + 1 >= CLOCK_RUN


def disassemble(objdump, binary):
    """Instructions (address, mnemonic, operands) of each function, by demangled name."""
    return functions_of(subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", binary], check=True,
                                       stdout=subprocess.PIPE, text=True).stdout)


def functions_of(listing):
    """The functions of a listing that objdump -d -C --no-show-raw-insn printed, as disassemble gives them."""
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
    for index, (address, mnemonic, operands) in enumerate(instructions):
        if not (is_work(mnemonic, operands) or in_clock_run(instructions, index)):
            continue
        around = [(end - head, head, end) for head, end in all_loops if head <= address < end]
        if around:
            _, head, end = min(around)
            found.add((head, end))
    return sorted(found)


def named(functions, name):
    """The functions called `name` in any namespace, whatever their parameters or template
    arguments (or those whose template arguments begin as `name`'s do, where it gives some:
    "f<double __vector(4)"); not their cold parts."""
    pattern = re.compile(r"(^|[\s:])" + re.escape(name) + ("" if "<" in name else r"[<(]"))
    return [full for full in functions if (full == name or pattern.search(full)) and "[clone" not in full]


# Spills: a loop whose values live in registers writes no memory and loads no
# vector register from the stack. (A loop-invariant integer, an offset or a
# bound, may be reloaded from the stack: one load beside the loop's vector
# loads, no register of the plan given up.) AT&T syntax on x86-64, whose last
# operand is the one written; AArch64's stores are st*.
X86_MEMORY = re.compile(r"\(")  # in AT&T syntax, a memory operand is the one with parentheses
X86_STACK = re.compile(r"\(%rsp[,)]")
X86_FRAME = re.compile(r"\(%rbp[,)]")
X86_VECTOR = re.compile(r"%[xyz]mm\d+")
X86_READS_ONLY = re.compile(r"^(prefetch\w*|cmp\w*|test\w*|v?u?comis[sd]|bt[a-z]?|nop\w*|j[a-z]+)$")
ARM_STACK = re.compile(r"\[(sp|x29)\b")
ARM_VECTOR = re.compile(r"\b([qdsbh]\d+|v\d+\.)")
ARM_STORE = re.compile(r"^st")


def last_operand(operands):
    """The last of AT&T operands, commas inside a memory reference's parentheses kept; a
    branch target's symbol (<f(...)+0x10>) and a comment are not operands."""
    operands = operands.split("<")[0].split("//")[0].split("#")[0]
    depth, start = 0, 0
    for index, char in enumerate(operands):
        depth += {"(": 1, ")": -1}.get(char, 0)
        if char == "," and depth == 0:
            start = index + 1
    return operands[start:].strip()


def keeps_frame_pointer(instructions):
    """Whether the function addresses its frame from %rbp (otherwise one more register)."""
    return any(mnemonic == "mov" and operands == "%rsp,%rbp" for _, mnemonic, operands in instructions)


# Prefixes that objdump prints as the mnemonic (the padding nops' among them).
X86_PREFIXES = ("cs", "ds", "es", "ss", "data16", "addr32", "rex", "rex.W", "notrack", "bnd")


def spills(mnemonic, operands, frame_pointer=False):
    """Whether the instruction stores to memory, or loads a vector register from the stack
    (from %rsp, or from %rbp where frame_pointer says it holds the frame)."""
    while mnemonic in X86_PREFIXES:
        mnemonic, _, operands = operands.partition(" ")
    if ARM_STORE.match(mnemonic):
        return True
    if ARM_STACK.search(operands):
        return ARM_VECTOR.search(operands) is not None
    if mnemonic.startswith("push"):
        return True
    if X86_MEMORY.search(last_operand(operands)) and not X86_READS_ONLY.match(mnemonic):
        return True
    on_stack = X86_STACK.search(operands) or (frame_pointer and X86_FRAME.search(operands))
    return bool(on_stack) and X86_VECTOR.search(operands) is not None


PREFETCH = re.compile(r"^(prefetch\w*|prfm)$")


def prefetches(mnemonic):
    """Whether the instruction is a prefetch (x86-64's prefetch*, AArch64's prfm)."""
    return PREFETCH.match(mnemonic) is not None
