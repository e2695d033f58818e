#!/usr/bin/python3
"""What tools/disassembly.py counts as a spill and as a prefetch, on
instructions as GNU objdump prints them for x86-64 and AArch64, which
functions a name picks, and the loops it finds in a listing
(fixtures/disassembly-row-sums.txt: g++ -O2 of a sum over rows, nested);
and the placement-effect tool's report, in order into a file."""
import os
import subprocess
import sys
import tempfile
import unittest

from disassembly import BLOCK, functions_of, keeps_frame_pointer, loops, named, prefetches, spills, working_loops

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
LISTING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "disassembly-row-sums.txt")

CASES = [
    # (mnemonic, operands, spills), in a function whose %rbp holds its frame
    ("vmovapd", "%ymm3,0x28(%rsp)", True),             # a vector stored to the stack
    ("vmovapd", "0x28(%rsp),%ymm2", True),             # and loaded back
    ("vmulpd", "0xc8(%rsp),%ymm11,%ymm11", True),      # an operand kept on the stack
    ("vaddpd", "0x8(%rsp,%rax,1),%zmm1,%zmm1", True),
    ("vmovupd", "%ymm0,(%rdi,%rax,8)", True),          # any store: a sum written back in the loop
    ("movsd", "%xmm0,0x0(,%rax,8)", True),             # a store with no base register
    ("addq", "$0x60,0x38(%rsp)", True),
    ("push", "%rbx", True),
    ("vmovapd", "-0x70(%rbp),%ymm4", True),
    ("mov", "0x50(%rsp),%rcx", False),                 # a loop-invariant integer reloaded
    ("vmulpd", "(%rax),%ymm10,%ymm10", False),         # a point read as an operand
    ("vinsertf128", "$0x1,(%rax,%rdx,1),%ymm5,%ymm5", False),
    ("vbroadcastsd", "0x8(%rbx,%rcx,8),%ymm0", False),
    ("prefetcht0", "0x200(%r8)", False),
    ("cmp", "%rax,0x18(%rsp)", False),
    ("jne", "9c1f0 <f+0x230>", False),
    ("jmp", "9c1f0 <void g<double __vector(4), 3ul>(double const*, unsigned long)+0x230>", False),
    ("b.ne", "7b580 <void g<double __vector(2), 4ul>(double const*)+0xb0>  // b.any", False),
    ("cs", "nopw 0x0(%rax,%rax,1)", False),            # padding, its prefixes printed first
    ("data16", "cs nopw 0x0(%rax,%rax,1)", False),
    ("str", "q0, [sp, #16]", True),
    ("stp", "d8, d9, [x1]", True),
    ("ldr", "q3, [sp, #32]", True),
    ("ldp", "d8, d9, [x29, #16]", True),
    ("ldr", "x1, [sp, #8]", False),
    ("ldr", "q0, [x1, #16]", False),
    ("fmul", "v0.2d, v1.2d, v2.2d", False),
]


class Spills(unittest.TestCase):
    def test_cases(self):
        for mnemonic, operands, expected in CASES:
            with self.subTest(instruction=f"{mnemonic} {operands}"):
                self.assertEqual(spills(mnemonic, operands, frame_pointer=True), expected)

    def test_rbp_is_a_register_like_any_other_where_it_holds_no_frame(self):
        self.assertFalse(spills("movupd", "0x0(%rbp),%xmm1"))
        self.assertTrue(spills("movupd", "0x10(%rsp),%xmm1"))

    def test_prefetches_of_both_instruction_sets(self):
        for mnemonic, expected in (("prefetcht0", True), ("prefetchw", True), ("prfm", True), ("vmovupd", False),
                                   ("ldr", False)):
            with self.subTest(mnemonic=mnemonic):
                self.assertEqual(prefetches(mnemonic), expected)

    def test_a_frame_pointer_is_found_where_the_function_sets_it_up(self):
        prologue = [(0, "push", "%rbp"), (1, "mov", "%rsp,%rbp"), (4, "and", "$0xffffffffffffffe0,%rsp")]
        self.assertTrue(keeps_frame_pointer(prologue))
        self.assertFalse(keeps_frame_pointer([(0, "mov", "%rdi,%rbp")]))


class Named(unittest.TestCase):
    FUNCTIONS = {
        "void (anonymous namespace)::schedule_matrix_vector<double __vector(4), 3ul>(double const*)": [],
        "void (anonymous namespace)::schedule_matrix_vector<double __vector(8), 2ul>(double const*)": [],
        "void (anonymous namespace)::schedule_matrix_vector<double __vector(4), 3ul>(double const*) [clone .cold]": [],
        "schedule_matrix_vector_helper(double)": [],
        "benchmark_B(std::vector<double> const&)": [],
    }

    def test_a_name_picks_every_instantiation_and_no_cold_part(self):
        self.assertEqual(len(named(self.FUNCTIONS, "schedule_matrix_vector")), 2)

    def test_template_arguments_pick_one_instantiation(self):
        picked = named(self.FUNCTIONS, "schedule_matrix_vector<double __vector(4)")
        self.assertEqual(len(picked), 1)
        self.assertIn("__vector(4)", picked[0])

    def test_a_plain_function(self):
        self.assertEqual(named(self.FUNCTIONS, "benchmark_B"), ["benchmark_B(std::vector<double> const&)"])


class Loops(unittest.TestCase):
    def setUp(self):
        with open(LISTING) as listing:
            self.functions = functions_of(listing.read())
        self.instructions = self.functions["row_sums(double const*, int, int)"]

    def test_every_function_with_its_instructions(self):
        self.assertEqual(list(self.functions), ["row_sums(double const*, int, int)"])
        self.assertEqual(self.instructions[0], (0x0, "test", "%esi,%esi"))
        self.assertEqual(self.instructions[-1], (0x9e, "ret", ""))

    def test_both_loops_and_only_the_inner_one_works(self):
        self.assertEqual(loops(self.instructions), [(0x40, 0x99), (0x80, 0x8d)])
        self.assertEqual(working_loops(self.instructions), [(0x80, 0x8d)])
        head, end = working_loops(self.instructions)[0]
        self.assertEqual(head % BLOCK, 0)
        self.assertLessEqual(end - 1, head - head % BLOCK + BLOCK - 1, "the inner loop lies in one block")

    def test_a_forward_branch_closes_no_loop(self):
        self.assertEqual(loops([(0, "test", "%esi,%esi"), (2, "jle", "9 <f+0x9>"), (8, "ret", ""), (9, "ret", "")]), [])



class PlacementReport(unittest.TestCase):
    def test_its_lines_come_before_the_drivers_also_into_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            driver = os.path.join(directory, "driver")
            with open(driver, "w") as out:
                out.write("#!/bin/sh\necho the timing table\n")
            os.chmod(driver, 0o755)
            report = os.path.join(directory, "report.txt")
            buffered = {name: value for name, value in os.environ.items() if name != "PYTHONUNBUFFERED"}
            with open(report, "w") as out:  # a file: Python's output is then buffered
                subprocess.run([sys.executable, os.path.join(TOOLS, "placement_effect.py"), "report", "--objdump",
                                "true", driver], stdout=out, check=True, env=buffered)
            with open(report) as written:
                self.assertEqual(written.read().splitlines(),
                                 ["where each copy's inner loop lies:", "the timing table"])


if __name__ == "__main__":
    unittest.main()
