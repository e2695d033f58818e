#pragma once
// The process's limits that a run cannot meet, found before anything is
// measured, so that a run neither dies nor hangs midway for them.
#include <cstddef>
#include <optional>
#include <string>

// What the run needs of its limits.
struct RunNeeds {
  std::size_t benchmarks = 0;   // the benchmarks selected
  std::size_t repetitions = 1;  // of each
  bool results_file = false;    // --json=FILE: its size against the file-size limit
  bool openblas = false;        // OpenBLAS's buffer against the address-space limit
};

// The stack the kernels' calls and the fault handler need (a run took 64 KiB).
constexpr std::size_t needed_stack_bytes = 256 * 1024;
// Descriptors: the standard three, the results, /proc/stat, sysfs, with room.
constexpr unsigned long needed_descriptors = 16;
// OpenBLAS maps this much at its first matrix call, and spins forever where it cannot.
constexpr std::size_t openblas_buffer_bytes = std::size_t{136} << 20;
// The least a results file takes (a lower bound: a quick run of 53 took 70 KB):
// the context and the analysis, and each repetition.
constexpr std::size_t results_base_bytes = 2 * 1024;
constexpr std::size_t results_bytes_per_repetition = 1024;

// Reading a results file and writing it again with its analysis took at most
// 12.5 times the file's size in memory (--explain --json of a 38 MB file).
constexpr std::size_t explain_bytes_per_file_byte = 14;

// The least that the results of the run take.
std::size_t results_bytes_at_least(const RunNeeds& needs);

// The stack limit, where it is too low for the run, as a line naming it: checked first of all.
std::optional<std::string> stack_too_low();

// The first of the other limits too low for the run, as a line naming it;
// none where all suffice.
std::optional<std::string> limit_too_low(const RunNeeds& needs);

// The address-space limit, where it leaves too little to explain a results
// file of `file_bytes`, as a line naming it; none where there is room.
std::optional<std::string> address_space_too_low_for(std::size_t file_bytes);
