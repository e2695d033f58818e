#pragma once
// Bit-identical schedules of bench's kernels B, C and D: for every input that
// benchmark_B, benchmark_C or benchmark_D accepts, the same result, element
// by element and bit for bit (a NaN may differ only in its payload).
//
// The order of operations within each result element is the kernel's: one
// accumulator, started at +0.0, every product rounded and then added, in the
// kernel's order. Only the order between independent results changes: several
// rows of B, a register tile of C's elements over a packed panel of the right
// operand, several Horner points at once, and vector lanes that each hold a
// different result. The dependency chains of independent results overlap, and
// no result sees a different rounding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "schedules/aligned_doubles.h"

// The loops of one instruction set (defined in schedules/).
struct SchedulePath;

// The path schedule_B, _C and _D run on: the widest this processor executes,
// chosen at the first call.
const SchedulePath& chosen_schedule_path();

// Every path built in that this processor executes, widest first; the last is
// the baseline one, which every processor of the architecture executes.
std::vector<const SchedulePath*> runnable_schedule_paths();

// The name of a path's instruction set: "avx512f", "avx", "sse2", "neon", "generic".
const char* schedule_path_name(const SchedulePath& path);

// The names of every path built in, widest first, comma-separated.
std::string schedule_path_names();

std::vector<double> schedule_B(const std::vector<double>& A, const std::vector<double>& x);
std::vector<double> schedule_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M);
std::vector<double> schedule_D(const std::vector<double>& coeff, const std::vector<double>& x);

// The scratch that path.matrix_matrix packs into for a product of N columns:
// a block of k of B, its columns rounded up to whole tiles, and a block of
// A's rows. Not zeroed: the packing fills it before anything reads it.
struct MatrixMatrixScratch {
  AlignedDoubles b_panels, a_panels;
};
MatrixMatrixScratch matrix_matrix_scratch(const SchedulePath& path, std::size_t N);

// The same on a given path.
std::vector<double> schedule_B(const std::vector<double>& A, const std::vector<double>& x, const SchedulePath& path);
std::vector<double> schedule_C(const std::vector<double>& A, const std::vector<double>& B, std::uint32_t M,
                               const SchedulePath& path);
std::vector<double> schedule_D(const std::vector<double>& coeff, const std::vector<double>& x,
                               const SchedulePath& path);
