#pragma once
// The names of the ceiling probes that are not reads, in the order the lab
// registers them: the registration and the analysis both take them from here.
// The read probes are named by their level (cache_sizes.h) or block (blocks.h).
namespace probe {
constexpr char core_clock[] = "ceiling/core_clock";
constexpr char add_latency[] = "ceiling/add_latency";
constexpr char mul_add_latency[] = "ceiling/mul_add_latency";
constexpr char mul_add_throughput[] = "ceiling/mul_add_throughput";
constexpr char vector_mul_add_throughput[] = "ceiling/vector/mul_add_throughput";
constexpr char vector_fused_throughput[] = "ceiling/vector/fused_throughput";
constexpr char copy[] = "ceiling/copy";

constexpr const char* steps_and_copy[] = {core_clock,       add_latency,       mul_add_latency,
                                          mul_add_throughput, vector_mul_add_throughput,
                                          vector_fused_throughput, copy};
}  // namespace probe
