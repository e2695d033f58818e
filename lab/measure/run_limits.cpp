/*
 * Checks the process's resource limits against what a run needs. Each check returns nothing where
 * the limit suffices, or a message that names the limit, its ulimit option and the shortfall. Only
 * soft limits are compared, since those are the ones the kernel enforces. Address space is tested
 * by a trial mapping, because part of that limit is already used up by the process.
 */
#include "measure/run_limits.h"

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// The soft limit, or nothing where there is none.
std::optional<rlim_t> soft_limit(int resource) {
  rlimit limit{};
  // A limit that cannot be read counts as no limit, so a failing getrlimit does not stop a run.
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return limit.rlim_cur;
}

std::string kib(std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// Whether `bytes` more of address space can be had now: mapped, never touched, unmapped.
bool address_space_for(std::size_t bytes) {
  // PROT_NONE and MAP_NORESERVE keep the trial from claiming memory, yet the mapping still counts
  // against RLIMIT_AS. The answer holds only for this moment, as later mappings use the same
  // allowance.
  void* region = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (region == MAP_FAILED) return false;
  munmap(region, bytes);
  return true;
}

}  // namespace

std::size_t results_bytes_at_least(const RunNeeds& needs) {
  // A lower bound: 10 benchmarks of 5 repetitions take the base plus 50 times the bytes per
  // repetition.
  return results_base_bytes + needs.benchmarks * needs.repetitions * results_bytes_per_repetition;
}

std::optional<std::string> stack_too_low() {
  if (const auto stack = soft_limit(RLIMIT_STACK); stack && *stack < needed_stack_bytes) {
    return "the stack limit (ulimit -s) of " + kib(*stack) + " is below the " + kib(needed_stack_bytes) +
           " that the kernels' calls need";
  }
  return std::nullopt;
}

// Only the first limit found too low is reported, and a limit equal to the need passes. The stack
// is left to stack_too_low.
std::optional<std::string> limit_too_low(const RunNeeds& needs) {
  if (const auto files = soft_limit(RLIMIT_NOFILE); files && *files < needed_descriptors) {
    return "the open-file limit (ulimit -n) of " + std::to_string(*files) + " is below the " +
           std::to_string(needed_descriptors) + " descriptors that a run needs";
  }
  const std::size_t results = results_bytes_at_least(needs);
  if (const auto size = soft_limit(RLIMIT_FSIZE); needs.results_file && size && *size < results) {
    return "the file-size limit (ulimit -f) of " + std::to_string(*size) + " bytes is below the " +
           std::to_string(results) + " bytes at least that the results of " + std::to_string(needs.benchmarks) +
           " benchmarks take";
  }
  if (needs.openblas && soft_limit(RLIMIT_AS) && !address_space_for(openblas_buffer_bytes)) {
    return "the address-space limit (ulimit -v) of " + kib(*soft_limit(RLIMIT_AS)) + " leaves less than the " +
           kib(openblas_buffer_bytes) + " that OpenBLAS maps for its buffer";
  }
  return std::nullopt;
}

std::optional<std::string> address_space_too_low_for(std::size_t file_bytes) {
  const std::size_t needed = file_bytes * explain_bytes_per_file_byte;
  if (!soft_limit(RLIMIT_AS) || address_space_for(needed)) return std::nullopt;
  return "the address-space limit (ulimit -v) of " + kib(*soft_limit(RLIMIT_AS)) + " leaves less than the " +
         kib(needed) + " that a results file of " + std::to_string(file_bytes) + " bytes takes to be explained";
}
