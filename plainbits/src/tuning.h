#pragma once
// Every number that tunes plainbits, with the measurement that chose it.
// None changes a bit of any result: they choose how the work is split and
// blocked, never the order of a sum. The register tiles' shapes and each
// path's default blocks are its configuration's (paths/).
#include <cstddef>

namespace plainbits::tuning {

// --- Whether a call is split across threads ---
// Single-thread rates that estimate a call's time, on the Zen 5 guest: a
// gemm pair from the caches, 50 a nanosecond; gemv's and Horner's pairs
// from memory, 4 and 20.
inline constexpr double gemm_pairs_per_ns = 50.0, gemv_pairs_per_ns = 4.0, horner_pairs_per_ns = 20.0;
// A complex gemm term (4 multiplies, 4 adds) takes as long as this many
// real pairs: zgemm NN of 1000 took 0.200 s where dgemm took 0.0485, cgemm
// 0.099 where sgemm took 0.024 (the Zen 3 guest, AVX).
inline constexpr double complex_term_in_pairs = 4.0;
// The least work split: 300 us on one thread. Below it waking the pool's
// threads after a pause, about 140 us on a virtual machine, costs more than
// splitting saves (`schedule-kernels split`: after a pause, gemm of 192,
// 235 us, ran 1.31 times as fast on eight threads and 128 0.70 times;
// docs/plainbits.md#threads).
inline constexpr double minimum_parallel_work_ns = 300e3;
// A pool thread spins this long after a call before it blocks: a thread
// that blocks at once costs the next call its wake-up, tens of
// microseconds on a virtual machine whose idle processors the host
// deschedules.
inline constexpr long spin_before_blocking_us = 100;
// A part that waits for another spins this many pauses, then yields its
// processor at each look: with more threads than processors the part waited
// for may need this one's (gemm of 2000 on 16 threads on two cores: 151 ms
// spinning, 97 ms yielding, against 92 ms on two threads).
inline constexpr unsigned spins_before_yielding = 4096;

// --- Products small enough to skip packing ---
// A product whose A and B take at most this many bytes together and whose
// depth is at most direct_product_depth runs on one thread with its
// operands read in place (kernels/direct.h), where the path's tile allows:
// packing and scratch cost more than they save while both stay in L1
// (dgemm on the Zen 3 guest: 16 x 16 in 0.59 of the packed time, 32 in
// 0.80, 48 in 0.92; 64, whose operands take 64 KiB, in 1.19 read in place,
// so packed). The depth also bounds the strip of B packed on the stack
// (64 x a tile's columns).
inline constexpr std::size_t direct_product_depth = 64, direct_product_bytes = 40 * 1024;

// --- How gemm's blocks are split ---
// A double of B packed, read from memory at one core's 31 GB/s, takes
// about as long as 13 pairs (the split's cost of a group of columns).
inline constexpr std::size_t packed_element_in_pairs = 13;
// Each group of columns is cut into up to this many pieces, which the
// threads take in turn: one slowed by its neighbours on the host takes
// fewer.
inline constexpr std::size_t pieces_a_group = 4;
// Below this depth writing C takes much of a product's time, and bands of
// whole rows write it in longer runs than groups of columns do: on the Zen
// 5 guest's 8 cores, 8000 x 8000 x 8 took 1.5 times as long in groups of
// columns, 2000 x 2000 x 64 1.06 times, and at 128 the two were level
// (`plainbits-ab`).
inline constexpr std::size_t short_depth = 128;

// --- gemm's blocks for the caches (blocking.cpp) ---
// An A panel (tile rows x depth) takes l1_share of L1d; a block of B (depth
// x columns) l2_share of L2; a block of A (rows x depth) l3_share of L3, at
// most l3_cap bytes; the depth within least_depth .. most_depth. On the Zen
// 5 guest (48 KiB L1d, 1 MiB L2, 32 MiB L3) AVX-512 gets 512, 96 and 2048.
inline constexpr double l1_share = 2.0 / 3.0, l2_share = 3.0 / 8.0, l3_share = 1.0 / 4.0;
inline constexpr std::size_t l3_cap = std::size_t{8} << 20;
inline constexpr std::size_t least_depth = 32, most_depth = 2048;

// --- The other routines' parts ---
// gemv's threads take strips of y's elements, whole runs of this many rows.
inline constexpr std::size_t gemv_strip_rows = 64;
// symv reads its triangle a panel of this many columns at a time (a
// multiple of each path's blocks of 8 or 16 columns), each panel's
// diagonal block made whole in a square of scratch and the rest read once
// for both products. On the Zen 3 guest, n = 1700 and 2000, one core, 8,
// 16 and 24 columns took the same time within its noise (5 %), 48 about
// 1.08 times as long (in ratios to OpenBLAS within a run): the squares cost
// n * panel elements, and their loop is gemv's.
inline constexpr std::size_t symv_panel_columns = 16;
// Ahead of each panel of an upper triangle, the first elements of the next
// one's columns, this many, are asked of memory (2-3 % less time at n =
// 1700 and 2000 than without; of a lower one, its diagonal block).
inline constexpr std::size_t symv_run_start = 32;
// syrk halves its triangle into two triangles and the rectangle between
// them, one gemm, down to triangles of at most twice this many rows, each a
// gemm of its square (only the square's other half is computed beyond the
// triangle).
inline constexpr std::size_t syrk_least_triangle_rows = 24;
// trsm and trmm halve X's rows again and again, the terms between halves one
// product, down to this many rows, whose own terms a plain loop adds.
inline constexpr std::size_t triangular_least_rows = 16;
// dtrsv and dtrmv of n >= triangular_vector_least_n go in blocks of
// triangular_vector_rows rows (a multiple of every path's rows of its
// triangular kernels along rows: 16), whose own triangles the generic loop
// computes; smaller n the generic loop alone. On the AVX path blocks of 48
// and 96 ran alike at n = 1700 (48 a few per cent ahead on the transposed
// forms) and 48 ahead at 200 to 400; at 100 the generic loop ran up to 12 %
// faster (dtrmv UNN: 1.18 us against 1.34), at 200 the blocks 3 to 20 %.
inline constexpr std::size_t triangular_vector_least_n = 128;
// The transposed forms' diagonal blocks go in sub-blocks of this many rows
// (each path's rows of its triangular kernels along rows), the terms
// between them one product.
inline constexpr std::size_t triangular_vector_sub_rows = 16;
inline constexpr std::size_t triangular_vector_rows = 48;
// Horner's threads take runs of whole chunks of points; strided points go
// a chunk at a time through buffers that stay in L1 (plainbits.hpp's
// horner appends its result in chunks of the same size).
inline constexpr std::size_t horner_chunk = 480;

}  // namespace plainbits::tuning
