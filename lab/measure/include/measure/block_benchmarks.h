#pragma once
// bench's blocks at bench's sizes and data, as the table of blocks lists
// them: each plain kernel, called as bench calls it, beside its OpenBLAS
// counterpart where the BLAS has one, and B, C and D beside their
// bit-identical schedules, plainbits' gemv, gemm and horner on the path it runs.
void register_block_benchmarks();
