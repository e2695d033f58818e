#pragma once
// The names the lab's results are written under: every key of a results file
// that the lab writes or reads, the names of the ceiling probes that the lab's
// own logic asks for, and how the benchmarks' names begin. The package's
// benchlab/schema.py names the same keys alike (KEY for key::key, PROBE_NAME
// for probe::name, PREFIX_NAME for prefix::name), and a test holds the two to
// each other.

namespace key {
// Google Benchmark's layout, which the lab's file keeps
inline constexpr char context[] = "context";
inline constexpr char benchmarks[] = "benchmarks";
inline constexpr char caches[] = "caches";
inline constexpr char type[] = "type";
inline constexpr char level[] = "level";
inline constexpr char size[] = "size";
inline constexpr char host_name[] = "host_name";
inline constexpr char date[] = "date";
inline constexpr char name[] = "name";
inline constexpr char run_name[] = "run_name";
inline constexpr char run_type[] = "run_type";
inline constexpr char aggregate_name[] = "aggregate_name";
inline constexpr char real_time[] = "real_time";
inline constexpr char cpu_time[] = "cpu_time";
inline constexpr char time_unit[] = "time_unit";
inline constexpr char error_occurred[] = "error_occurred";
inline constexpr char skipped[] = "skipped";

// The lab's context: how the code was built and run, and the machine
inline constexpr char kernel_flags[] = "kernel_flags";
inline constexpr char schedule_flags[] = "schedule_flags";
inline constexpr char compiler[] = "compiler";
inline constexpr char benchmark_version[] = "benchmark_version";
inline constexpr char schedule_path[] = "schedule_path";
inline constexpr char openblas_corename[] = "openblas_corename";
inline constexpr char openblas_config[] = "openblas_config";
// The environment's OPENBLAS_ variables, each as env_ and its name
inline constexpr char env_openblas_prefix[] = "env_OPENBLAS_";
inline constexpr char cache_sizes[] = "cache_sizes";
inline constexpr char run_order[] = "run_order";
inline constexpr char short_run[] = "short_run";
inline constexpr char incomplete[] = "incomplete";
inline constexpr char pinned_to_cpu[] = "pinned_to_cpu";
inline constexpr char cpu_vendor[] = "cpu_vendor";
inline constexpr char cpu_family[] = "cpu_family";
inline constexpr char cpu_model[] = "cpu_model";
inline constexpr char cpu_model_name[] = "cpu_model_name";
inline constexpr char cpu_stepping[] = "cpu_stepping";
inline constexpr char cpu_microcode[] = "cpu_microcode";
inline constexpr char cpu_implementer[] = "cpu_implementer";
inline constexpr char cpu_variant[] = "cpu_variant";
inline constexpr char cpu_part[] = "cpu_part";
inline constexpr char cpu_revision[] = "cpu_revision";
inline constexpr char core_boost[] = "core_boost";
inline constexpr char core_frequency_governor[] = "core_frequency_governor";
inline constexpr char core_smt_siblings[] = "core_smt_siblings";
inline constexpr char kernel_release[] = "kernel_release";
inline constexpr char os_release[] = "os_release";
inline constexpr char hypervisor[] = "hypervisor";

// A repetition's counters
inline constexpr char s_per_step[] = "s_per_step";
inline constexpr char working_set_bytes[] = "working_set_bytes";
inline constexpr char lanes[] = "lanes";
inline constexpr char chains[] = "chains";
inline constexpr char streams[] = "streams";
inline constexpr char disturbed[] = "disturbed";
inline constexpr char preempted[] = "preempted";
inline constexpr char steal_s[] = "steal_s";
inline constexpr char off_cpu_s[] = "off_cpu_s";
inline constexpr char steal_unavailable[] = "steal_unavailable";
inline constexpr char started_s[] = "started_s";
inline constexpr char same_bits[] = "same_bits";
inline constexpr char rel_diff[] = "rel_diff";
inline constexpr char gflops_counter[] = "GFLOPS";
inline constexpr char gibyte_per_s[] = "GiByte/s";

// The analysis
inline constexpr char analysis[] = "analysis";
inline constexpr char model[] = "model";
inline constexpr char thresholds[] = "thresholds";
inline constexpr char disturbed_share[] = "disturbed_share";
inline constexpr char unstable_spread[] = "unstable_spread";
inline constexpr char above_ceiling_fraction[] = "above_ceiling_fraction";
inline constexpr char drift_share[] = "drift_share";
inline constexpr char settled_repetitions[] = "settled_repetitions";
inline constexpr char settled_spread[] = "settled_spread";
inline constexpr char rough[] = "rough";
inline constexpr char repetitions[] = "repetitions";
inline constexpr char measured[] = "measured";
inline constexpr char core_clock[] = "core_clock";
inline constexpr char hz[] = "hz";
inline constexpr char spread[] = "spread";
inline constexpr char ceilings[] = "ceilings";
inline constexpr char blocks[] = "blocks";
inline constexpr char sweep[] = "sweep";
inline constexpr char drift[] = "drift";
inline constexpr char checked[] = "checked";
inline constexpr char ceilings_compared[] = "ceilings_compared";
inline constexpr char drifted[] = "drifted";
inline constexpr char start_best_s[] = "start_best_s";
inline constexpr char end_best_s[] = "end_best_s";
inline constexpr char change[] = "change";
inline constexpr char why[] = "why";
inline constexpr char above_ceiling[] = "above_ceiling";
inline constexpr char missing_ceilings[] = "missing_ceilings";
inline constexpr char figure[] = "figure";
inline constexpr char facts[] = "facts";
inline constexpr char data_set[] = "data_set";
inline constexpr char flops[] = "flops";
inline constexpr char bytes[] = "bytes";
inline constexpr char order[] = "order";
inline constexpr char count[] = "count";
inline constexpr char read_probe[] = "read_probe";
inline constexpr char kernel[] = "kernel";
inline constexpr char openblas[] = "openblas";
inline constexpr char schedule[] = "schedule";
inline constexpr char pairs[] = "pairs";
inline constexpr char best_s[] = "best_s";
inline constexpr char median_s[] = "median_s";
inline constexpr char bound[] = "bound";
inline constexpr char bound_s[] = "bound_s";
inline constexpr char binds[] = "binds";
inline constexpr char fraction[] = "fraction";
inline constexpr char speedup[] = "speedup";
inline constexpr char unstable[] = "unstable";
inline constexpr char ceiling_disturbed[] = "ceiling_disturbed";
inline constexpr char ceiling_drifted[] = "ceiling_drifted";
inline constexpr char family[] = "family";
inline constexpr char chains_overlap[] = "chains_overlap";
inline constexpr char in_flight[] = "in_flight";
inline constexpr char one_at_a_time_s[] = "one_at_a_time_s";
inline constexpr char pairs_per_chain[] = "pairs_per_chain";
inline constexpr char cycles_per_step[] = "cycles_per_step";
inline constexpr char steps_per_cycle[] = "steps_per_cycle";
inline constexpr char bytes_per_cycle[] = "bytes_per_cycle";
inline constexpr char compute_bound_s[] = "compute_bound_s";
inline constexpr char bandwidth_bound_s[] = "bandwidth_bound_s";
inline constexpr char probe[] = "probe";

// The analysis's roofline
inline constexpr char roofline[] = "roofline";
inline constexpr char units[] = "units";
inline constexpr char bandwidth_roofs[] = "bandwidth_roofs";
inline constexpr char compute_roofs[] = "compute_roofs";
inline constexpr char schedule_roofs[] = "schedule_roofs";
inline constexpr char points[] = "points";
inline constexpr char label[] = "label";
inline constexpr char meaning[] = "meaning";
inline constexpr char variant[] = "variant";
inline constexpr char block[] = "block";
inline constexpr char gflops[] = "gflops";
inline constexpr char intensity[] = "intensity";
}  // namespace key

// The ceiling probes that the lab's own logic names: the clock, and those the
// bounds, the chains' model and the scripts ask for. Their rows of the
// probes' table (ceiling_probes.h) say what each measures; any other probe is
// named by its row alone. The read probes are named by their level
// (cache_levels.h) or block (blocks.h).
namespace probe {
constexpr char core_clock[] = "ceiling/core_clock";
constexpr char add_latency[] = "ceiling/add_latency";
constexpr char mul_add_latency[] = "ceiling/mul_add_latency";
constexpr char mul_add_throughput[] = "ceiling/mul_add_throughput";
constexpr char vector_mul_add_throughput[] = "ceiling/vector/mul_add_throughput";
constexpr char vector_fused_throughput[] = "ceiling/vector/fused_throughput";
constexpr char copy[] = "ceiling/copy";
}  // namespace probe

// How the benchmarks' names begin, by what they measure: a read probe is
// ceiling/read/ and its level, or block_ and its block ("ceiling/read/block_B").
namespace prefix {
constexpr char ceiling[] = "ceiling/";
constexpr char read[] = "ceiling/read/";
constexpr char block_read[] = "block_";
constexpr char kernel[] = "kernel/";
constexpr char openblas[] = "openblas/";
constexpr char schedule[] = "schedule/";
constexpr char sweep[] = "sweep/";
}  // namespace prefix
