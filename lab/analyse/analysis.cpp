#include "analyse/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "analyse/roofline.h"
#include "model/blocks.h"
#include "model/cache_levels.h"
#include "model/rate_units.h"
#include "model/results_names.h"
#include "model/run_names.h"
#include "model/sweep_points.h"
#include "model/thresholds.h"

const char analysis_model[] = "bench-lab analysis 6";

namespace {

const std::map<std::string, double> unit_seconds = {{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};

// One measured repetition of a benchmark: its time per iteration and its counters.
struct Repetition {
  double seconds;
  const Json* entry;
  double counter(const char* name, double otherwise = 0.0) const {
    const auto found = entry->find(name);
    return found != entry->end() && found->is_number() ? found->get<double>() : otherwise;
  }
  bool disturbed() const { return counter(key::disturbed) > 0.0; }
};

// A benchmark's repetitions in the file's order, or, where the file holds
// only aggregates, its median alone.
struct Measured {
  std::vector<Repetition> repetitions;
  std::optional<Repetition> median;

  const Repetition& fastest() const {
    if (repetitions.empty()) return *median;
    return *std::min_element(repetitions.begin(), repetitions.end(),
                             [](const Repetition& a, const Repetition& b) { return a.seconds < b.seconds; });
  }
  double median_s() const {
    if (repetitions.empty()) return median->seconds;
    std::vector<double> seconds;
    for (const Repetition& r : repetitions) seconds.push_back(r.seconds);
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
  }
  // The coefficient of variation of the repetitions' times; 0 for fewer than two.
  double spread() const {
    if (repetitions.size() < 2) return 0.0;
    double mean = 0.0;
    for (const Repetition& r : repetitions) mean += r.seconds;
    mean /= static_cast<double>(repetitions.size());
    double squares = 0.0;
    for (const Repetition& r : repetitions) squares += (r.seconds - mean) * (r.seconds - mean);
    return std::sqrt(squares / static_cast<double>(repetitions.size() - 1)) / mean;
  }
  // Enough repetitions, and the fastest confirmed by the next: a ceiling
  // that can tell a model error from noise.
  bool settled() const {
    if (repetitions.size() < static_cast<std::size_t>(settled_repetitions)) return false;
    std::vector<double> seconds;
    for (const Repetition& r : repetitions) seconds.push_back(r.seconds);
    std::partial_sort(seconds.begin(), seconds.begin() + 2, seconds.end());
    return seconds[1] / seconds[0] - 1.0 <= settled_spread;
  }
};

bool is_true(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_boolean() && found->get<bool>();
}

// A member of an object, or null where it has none.
const Json& member(const Json& object, const char* key) {
  static const Json none;
  if (!object.is_object()) return none;
  const auto found = object.find(key);
  return found == object.end() ? none : *found;
}

// A member added at the end of an object whose keys are known to be new:
// ordered_json's own insertion looks through every key, quadratic in all.
void append(Json& object, const std::string& key, Json value) {
  object.get_ref<Json::object_t&>().Container::emplace_back(key, std::move(value));
}

std::string text_of(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The benchmarks of the file that measured something, by name, in the file's order of names.
std::map<std::string, Measured> measured_benchmarks(const Json& results, std::vector<std::string>& order) {
  std::map<std::string, Measured> found;
  const Json& benchmarks = member(results, key::benchmarks);
  if (!benchmarks.is_array()) return found;
  for (const Json& entry : benchmarks) {
    if (!entry.is_object() || is_true(entry, key::error_occurred) || is_true(entry, key::skipped)) continue;
    const auto time = entry.find(key::real_time);
    const auto unit = unit_seconds.find(text_of(entry, key::time_unit));
    const std::string name = benchmark_name(text_of(entry, key::run_name));
    if (name.empty() || time == entry.end() || !time->is_number() || unit == unit_seconds.end()) continue;
    const Repetition repetition{time->get<double>() * unit->second, &entry};
    if (found.find(name) == found.end()) order.push_back(name);
    Measured& measured = found[name];
    const std::string type = text_of(entry, key::run_type);
    if (type == "iteration") {
      measured.repetitions.push_back(repetition);
    } else if (type == "aggregate" && text_of(entry, key::aggregate_name) == "median") {
      measured.median = repetition;
    }
  }
  for (auto it = found.begin(); it != found.end();) {  // only other aggregates: nothing to take a time from
    it = it->second.repetitions.empty() && !it->second.median ? found.erase(it) : std::next(it);
  }
  order.erase(std::remove_if(order.begin(), order.end(), [&](const std::string& name) { return !found.count(name); }),
              order.end());
  return found;
}

// The caches the lab placed its probes by ("cache_sizes"), or, in files
// written before it said so, Google Benchmark's list of them.
CacheSizes caches_of(const Json& context) {
  CacheSizes sizes;
  if (cache_sizes_from_text(text_of(context, key::cache_sizes), sizes)) return sizes;
  const Json& caches = member(context, key::caches);
  if (!caches.is_array()) return sizes;
  for (const Json& cache : caches) {
    if (!cache.is_object() || !cache.value(key::size, Json()).is_number()) continue;
    record_cache(sizes, cache.value(key::level, 0), cache.value(key::type, std::string()),
                 cache[key::size].get<std::size_t>());
  }
  return sizes;
}

// The figures every measured benchmark has: its fastest and median time and its marks.
Json timing(const Measured& measured) {
  Json figure;
  figure[key::best_s] = measured.fastest().seconds;
  figure[key::median_s] = measured.median_s();
  figure[key::repetitions] = measured.repetitions.size();
  figure[key::disturbed] = measured.fastest().disturbed() ? 1 : 0;
  figure[key::unstable] = measured.spread() > unstable_spread ? 1 : 0;
  return figure;
}

// The analysis under construction: the measurements, and the figures made of them.
class Analyser {
 public:
  Analyser(const Json& results, const std::vector<CeilingProbe>& probes)
      : probes_(probes), measured_(measured_benchmarks(results, order_)),
        caches_(caches_of(member(results, key::context))) {}

  Analysis run(const Json& results) {
    Json analysis;
    analysis[key::model] = analysis_model;
    analysis[key::thresholds] = {{key::disturbed_share, disturbed_share},
                                 {key::unstable_spread, unstable_spread},
                                 {key::above_ceiling_fraction, above_ceiling_fraction},
                                 {key::drift_share, drift_share},
                                 {key::settled_repetitions, settled_repetitions},
                                 {key::settled_spread, settled_spread}};
    const Json& context = member(results, key::context);
    analysis[key::run_order] =
        text_of(context, key::run_order).empty() ? "as registered" : text_of(context, key::run_order);
    analysis[key::short_run] = text_of(context, key::short_run) == "1" ? 1 : 0;
    analysis[key::cache_sizes] = cache_sizes_text(caches_);
    analysis[key::repetitions] = repetition_counts();
    analysis[key::core_clock] = core_clock();
    analysis[key::ceilings] = ceilings();
    Json drifted = drift(analysis[key::run_order] == "interleaved");  // first: the figures carry it
    analysis[key::blocks] = block_figures();
    analysis[key::sweep] = sweep();
    analysis[key::drift] = std::move(drifted);
    analysis[key::above_ceiling] = above_;
    analysis[key::roofline] = roofline_of(analysis, probes_);
    Analysis result;
    result.missing_ceilings.assign(missing_.begin(), missing_.end());
    analysis[key::missing_ceilings] = result.missing_ceilings;
    result.figures = std::move(analysis);
    return result;
  }

 private:
  const Measured* find(const std::string& name) const {
    const auto found = measured_.find(name);
    return found == measured_.end() ? nullptr : &found->second;
  }

  // A ceiling's fastest repetition; empty (and named as missing) where the file lacks it.
  const Repetition* ceiling(const std::string& name) {
    if (const Measured* measured = find(name)) return &measured->fastest();
    missing_.insert(name);
    return nullptr;
  }

  // Seconds per step of a step probe; the time to read `bytes` at a read probe's bandwidth.
  std::optional<double> per_step(const std::string& probe) {
    const Repetition* fastest = ceiling(probe);
    if (fastest == nullptr || fastest->counter(key::s_per_step) <= 0.0) return std::nullopt;
    return fastest->counter(key::s_per_step);
  }
  std::optional<double> read_time(const std::string& probe, double bytes) {
    const Repetition* fastest = ceiling(probe);
    if (fastest == nullptr || fastest->counter(key::working_set_bytes) <= 0.0) return std::nullopt;
    return bytes * fastest->seconds / fastest->counter(key::working_set_bytes);
  }
  bool ceiling_disturbed(const std::string& probe) const {
    const Measured* measured = find(probe);
    return measured != nullptr && measured->fastest().disturbed();
  }
  bool ceiling_settled(const std::string& probe) const {
    const Measured* measured = find(probe);
    return measured != nullptr && measured->settled();
  }

  Json repetition_counts() const {
    int all = 0, disturbed = 0, steal_unavailable = 0;
    for (const auto& [name, measured] : measured_) {
      for (const Repetition& r : measured.repetitions) {
        ++all;
        if (r.disturbed()) ++disturbed;
        if (r.counter(key::steal_unavailable) > 0.0) ++steal_unavailable;
      }
    }
    return {{key::measured, all}, {key::disturbed, disturbed}, {key::steal_unavailable, steal_unavailable}};
  }

  // The ceilings in the order the lab registers them, whatever order they
  // ran in; made once, in time linear in the number of names.
  const std::vector<std::string>& ceiling_names() {
    if (ceiling_names_) return *ceiling_names_;
    std::vector<std::string> known;
    for (const CeilingProbe& row : probes_) known.push_back(row.name);
    for (const Level& level : levels(caches_)) known.push_back(level.probe());
    for (const BlockFacts& block : blocks()) {
      if (block.same_data_as.empty()) known.push_back(block.read_probe());
    }
    for (const std::string& name : order_) {
      if (name.rfind(prefix::ceiling, 0) == 0) known.push_back(name);
    }
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& name : known) {
      if (find(name) && taken.insert(name).second) names.push_back(name);
    }
    ceiling_names_ = std::move(names);
    return *ceiling_names_;
  }

  // The measured clock, from the fastest repetition of its probe, with the
  // spread of its repetitions; every figure in cycles divides by it.
  Json core_clock() {
    const Measured* clock = find(probe::core_clock);
    if (clock == nullptr || clock->fastest().counter(key::s_per_step) <= 0.0) {
      return {{key::hz, nullptr}, {key::why, "no ceiling/core_clock in the file"}};
    }
    clock_hz_ = 1.0 / clock->fastest().counter(key::s_per_step);
    return {{key::hz, *clock_hz_}, {key::spread, clock->spread()}, {key::repetitions, clock->repetitions.size()}};
  }

  // A ceiling's figure in cycles of the measured clock, where it was measured.
  void in_cycles(Json& figure, const std::string& name) const {
    if (!clock_hz_ || name == probe::core_clock) return;
    if (figure.contains(key::gibyte_per_s)) {
      figure[key::bytes_per_cycle] =
          figure[key::working_set_bytes].get<double>() / figure[key::best_s].get<double>() / *clock_hz_;
    } else if (figure.contains(key::s_per_step)) {
      const double cycles = figure[key::s_per_step].get<double>() * *clock_hz_;
      const CeilingProbe* row = find_ceiling_probe(name, probes_);
      if (row != nullptr && row->rate == CeilingProbe::latency) {
        figure[key::cycles_per_step] = cycles;
      } else {
        figure[key::steps_per_cycle] = 1.0 / cycles;
      }
    }
  }

  Json ceilings() {
    Json all = Json::object();
    for (const std::string& name : ceiling_names()) {
      const Measured& measured = measured_.at(name);
      Json figure = timing(measured);
      const Repetition& fastest = measured.fastest();
      if (const double bytes = fastest.counter(key::working_set_bytes); bytes > 0.0) {
        figure[key::working_set_bytes] = bytes;
        figure[key::gibyte_per_s] = bytes / fastest.seconds / gibi;
      }
      for (const char* counter : {key::s_per_step, key::lanes, key::chains, key::streams}) {
        if (fastest.counter(counter) > 0.0) figure[counter] = fastest.counter(counter);
      }
      in_cycles(figure, name);
      figure[key::rough] = measured.settled() ? 0 : 1;
      append(all, name, std::move(figure));
    }
    return all;
  }

  // bound_s and fraction beside the timing, and the marks that concern them.
  void set_bound(Json& figure, const std::string& what, double bound_s, const std::string& bound, bool disturbed) {
    figure[key::bound] = bound;
    figure[key::bound_s] = bound_s;
    figure[key::ceiling_disturbed] = disturbed ? 1 : 0;
    figure[key::ceiling_drifted] = drifted_.count(bound) ? 1 : 0;  // the fraction is as uncertain as that drift
    const double fraction = bound_s / figure[key::best_s].get<double>();
    figure[key::fraction] = fraction;
    // Beyond a disturbed ceiling a figure is marked c, not a model error: the
    // bound itself was slowed; beyond a rough one it is marked rough.
    const bool beyond = fraction > above_ceiling_fraction && !disturbed;
    const bool rough = beyond && !ceiling_settled(bound);
    const bool above = beyond && !rough;
    figure[key::above_ceiling] = above ? 1 : 0;
    figure[key::rough] = rough ? 1 : 0;
    if (above) above_.push_back({{key::figure, what}, {key::fraction, fraction}, {key::bound, bound}});
  }

  // A ceiling's seconds per step where the file has it, not asked for: a
  // model's probe, which older files may lack without missing a bound.
  std::optional<double> step_if_measured(const std::string& probe) const {
    const Measured* measured = find(probe);
    if (measured == nullptr || measured->fastest().counter(key::s_per_step) <= 0.0) return std::nullopt;
    return measured->fastest().counter(key::s_per_step);
  }

  // Independent chains of dependent steps, overlapped by the window: one
  // chain at a time (`steps` of `probe`, each waiting for the one before) is
  // a model that the overlap beats, and the chains in flight are that
  // model's time over the measured one.
  struct Chains {
    const char* probe;
    double steps;
    double pairs_per_chain;  // 0 where the chains' lengths vary
  };
  void chain_model(Json& figure, const Chains& chains) const {
    const auto step_s = step_if_measured(chains.probe);
    if (!step_s) return;
    const double model_s = chains.steps * *step_s;
    Json model = {{key::one_at_a_time_s, model_s},
                  {key::probe, chains.probe},
                  {key::in_flight, model_s / figure[key::best_s].get<double>()}};
    if (chains.pairs_per_chain > 0) model[key::pairs_per_chain] = chains.pairs_per_chain;
    figure[key::chains] = std::move(model);
  }

  // A plain kernel: the larger of what its fixed order allows and reading its bytes.
  void kernel_bound(Json& figure, const std::string& what, const ComputeBound& order, const std::string& read_probe,
                    double bytes, std::optional<Chains> chains = std::nullopt) {
    const bool latency = order.kind == ComputeBound::latency;
    const std::string compute_probe = latency ? probe::add_latency : probe::mul_add_throughput;
    const auto step_s = per_step(compute_probe);
    const auto read_s = read_time(read_probe, bytes);
    if (!step_s || !read_s) return;
    const double compute_s = order.count * *step_s;
    figure[key::compute_bound_s] = compute_s;
    figure[key::bandwidth_bound_s] = *read_s;
    const bool compute_binds = compute_s >= *read_s;
    figure[key::binds] = compute_binds ? (latency ? "latency" : "throughput") : "bandwidth";
    set_bound(figure, what, std::max(compute_s, *read_s), compute_binds ? compute_probe : read_probe,
              ceiling_disturbed(compute_probe) || ceiling_disturbed(read_probe));
    if (chains && compute_binds && !latency) chain_model(figure, *chains);
  }

  // Reading the block's working set once, at its size's read probe: the bound of `what`.
  void read_once_bound(Json& figure, const std::string& what, const BlockFacts& block) {
    if (const auto read_s = read_time(block.read_probe(), block.working_set_bytes)) {
      figure[key::binds] = "bandwidth";
      set_bound(figure, what, *read_s, block.read_probe(), ceiling_disturbed(block.read_probe()));
    }
  }

  // The time of `pairs` multiply-then-add pairs at a vector probe's rate, `lanes` pairs a step.
  std::optional<double> vector_pairs_time(const std::string& probe, double pairs) {
    const auto step_s = per_step(probe);
    const Repetition* fastest = ceiling(probe);
    if (!step_s || fastest->counter(key::lanes) <= 0.0) return std::nullopt;
    return pairs / fastest->counter(key::lanes) * *step_s;
  }

  // OpenBLAS against its own bound: dgemm, which fuses, at the fused vector
  // ceiling; the others reading the block's working set once. Where the file
  // lacks that ceiling (a filtered run), OpenBLAS has no bound, and nothing is
  // missing: its speed-up needs none.
  void openblas_bound(Json& figure, const BlockFacts& block) {
    const std::string fused = probe::vector_fused_throughput;
    if (!find(block.openblas_fused ? fused : block.read_probe())) return;
    if (!block.openblas_fused) return read_once_bound(figure, block.openblas_benchmark(), block);
    if (const auto pairs_s = vector_pairs_time(fused, block.schedule.pairs)) {
      figure[key::binds] = "fused vector throughput";
      set_bound(figure, block.openblas_benchmark(), *pairs_s, fused, ceiling_disturbed(fused));
    }
  }

  void schedule_bound(Json& figure, const BlockFacts& block) {
    if (block.schedule.kind == ScheduleBound::read_once) {
      return read_once_bound(figure, block.schedule_benchmark(), block);
    }
    const std::string vector = probe::vector_mul_add_throughput;
    const auto pairs_s = vector_pairs_time(vector, block.schedule.pairs);
    const bool with_copy = block.schedule.kind == ScheduleBound::vector_pairs_or_copy;
    const Repetition* copy = with_copy ? ceiling(probe::copy) : nullptr;
    if (!pairs_s || (with_copy && copy == nullptr)) return;
    const bool copy_binds = copy != nullptr && copy->seconds > *pairs_s;
    figure[key::binds] = copy_binds ? "copy" : "vector throughput";
    const std::string bound = copy_binds ? probe::copy : vector;
    set_bound(figure, block.schedule_benchmark(), copy_binds ? copy->seconds : *pairs_s, bound,
              ceiling_disturbed(bound));
  }

  // The block's row of the table, so that the file says what it measured.
  static Json facts_of(const BlockFacts& block) {
    static const char* const schedule_bounds[] = {"read", "vector_pairs", "vector_pairs_or_copy"};
    Json facts = {
        {key::data_set, block.data_set},
        {key::kernel, block.kernel},
        {key::flops, block.flops},
        {key::bytes, block.bytes},
        {key::order,
         {{key::bound, block.order.kind == ComputeBound::latency ? "dependent additions" : "independent pairs"},
          {key::count, block.order.count}}},
        {key::working_set_bytes, block.working_set_bytes},
        {key::read_probe, block.read_probe()}};
    if (!block.openblas.empty()) facts[key::openblas] = block.openblas;
    if (block.scheduled) {
      facts[key::schedule] = {{key::bound, schedule_bounds[block.schedule.kind]}, {key::pairs, block.schedule.pairs}};
    }
    return facts;
  }

  Json block_figures() {
    Json all = Json::object();
    for (const BlockFacts& block : blocks()) {
      const Measured* kernel = find(block.kernel_benchmark());
      const Measured* openblas = block.openblas.empty() ? nullptr : find(block.openblas_benchmark());
      const Measured* schedule = block.scheduled ? find(block.schedule_benchmark()) : nullptr;
      if (!kernel && !openblas && !schedule) continue;
      Json row = {{key::facts, facts_of(block)}};
      if (kernel) {
        Json figure = timing(*kernel);
        std::optional<Chains> chains;
        if (block.order.chain_pairs > 0) chains = Chains{probe::mul_add_latency, block.order.count, block.order.chain_pairs};
        kernel_bound(figure, block.kernel_benchmark(), block.order, block.read_probe(), block.working_set_bytes, chains);
        row[key::kernel] = figure;
      }
      const auto speedup = [&](Json& figure) {
        if (kernel) figure[key::speedup] = kernel->fastest().seconds / figure[key::best_s].get<double>();
      };
      if (openblas) {
        Json figure = {{key::name, block.openblas}};
        figure.update(timing(*openblas));
        openblas_bound(figure, block);
        speedup(figure);
        double difference = 0.0;
        for (const Repetition& r : openblas->repetitions) difference = std::max(difference, r.counter(key::rel_diff));
        figure[key::rel_diff] = difference;
        row[key::openblas] = figure;
      }
      if (schedule) {
        Json figure = timing(*schedule);
        schedule_bound(figure, block);
        speedup(figure);
        bool same = !schedule->repetitions.empty();
        for (const Repetition& r : schedule->repetitions) same = same && r.counter(key::same_bits) == 1.0;
        figure[key::same_bits] = same ? 1 : 0;
        row[key::schedule] = figure;
      }
      all[block.name] = row;
    }
    return all;
  }

  // A sweep point's read bound: the probe of the level that holds it, or,
  // where it is smaller than that probe, the faster level before it, part of
  // which it may still lie in.
  std::string sweep_read_probe(std::int64_t bytes) const {
    const std::vector<Level> all = levels(caches_);
    const Level holding = holding_level(static_cast<std::size_t>(bytes), caches_);
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (all[i].name == holding.name && static_cast<std::size_t>(bytes) < holding.probe_bytes) {
        return all[i - 1].probe();
      }
    }
    return holding.probe();
  }

  // The sweep's points by family, then by size.
  std::vector<std::string> sweep_names() const {
    std::vector<std::pair<std::pair<std::size_t, std::int64_t>, std::string>> points;
    for (const std::string& name : order_) {
      std::int64_t bytes = 0;
      const SweepFamily* family = sweep_family_of(name, bytes);
      if (family != nullptr) points.push_back({{family - sweep_families().data(), bytes}, name});
    }
    std::sort(points.begin(), points.end());
    std::vector<std::string> names;
    for (const auto& point : points) names.push_back(point.second);
    return names;
  }

  Json sweep() {
    Json all = Json::object();
    for (const std::string& name : sweep_names()) {
      std::int64_t bytes = 0;
      const SweepFamily* family = sweep_family_of(name, bytes);
      const SweepPoint point = family->at(bytes);
      Json figure = timing(measured_.at(name));
      figure[key::family] = family->name;
      figure[key::working_set_bytes] = bytes;
      figure[key::flops] = point.flops;
      const ComputeBound order = point.chains_overlap ? ComputeBound{ComputeBound::throughput, point.pairs}
                                                      : ComputeBound{ComputeBound::latency, point.additions};
      if (caches_.known()) {
        std::optional<Chains> chains;
        if (point.chains_overlap) chains = Chains{probe::add_latency, point.additions, 0.0};
        kernel_bound(figure, name, order, sweep_read_probe(bytes), point.bytes, chains);
      } else {
        figure[key::why] = "no bound: the cache sizes are unavailable, so no read probe is known to hold this size";
      }
      if (point.chains_overlap) figure[key::chains_overlap] = 1;
      all[name] = figure;
    }
    return all;
  }

  // Each ceiling's fastest repetition in the first half of the run against
  // that in the second, where every repetition says when it started.
  Json drift(bool interleaved) {
    double first = INFINITY, last = -INFINITY;
    for (const auto& [name, measured] : measured_) {
      for (const Repetition& r : measured.repetitions) {
        if (r.entry->find(key::started_s) == r.entry->end()) {
          return {{key::checked, 0}, {key::why, "the repetitions do not say when they started"}};
        }
        first = std::min(first, r.counter(key::started_s));
        last = std::max(last, r.counter(key::started_s));
      }
    }
    const double middle = (first + last) / 2.0;
    Json drifted = Json::object();
    int compared = 0;
    for (const std::string& name : ceiling_names()) {
      double start = INFINITY, end = INFINITY;
      for (const Repetition& r : measured_.at(name).repetitions) {
        double& half = r.counter(key::started_s) < middle ? start : end;
        half = std::min(half, r.seconds);
      }
      if (std::isinf(start) || std::isinf(end)) continue;
      ++compared;
      const double change = end / start - 1.0;
      if (std::abs(change) > drift_share) {
        append(drifted, name, {{key::start_best_s, start}, {key::end_best_s, end}, {key::change, change}});
        drifted_.insert(name);
      }
    }
    if (compared == 0) {
      return {{key::checked, 0},
              {key::why, interleaved ? "no ceiling has repetitions in both halves of the run: too few repetitions"
                                     : "the ceilings ran only at the start of the run "
                                       "(--benchmark_enable_random_interleaving=true spreads them over it)"}};
    }
    return {{key::checked, 1}, {key::ceilings_compared, compared}, {key::drifted, drifted}};
  }

  const std::vector<CeilingProbe>& probes_;
  std::vector<std::string> order_;
  std::map<std::string, Measured> measured_;
  CacheSizes caches_;
  std::set<std::string> missing_;
  std::set<std::string> drifted_;  // the ceilings that drifted beyond drift_share within the run
  std::optional<double> clock_hz_;
  std::optional<std::vector<std::string>> ceiling_names_;
  Json above_ = Json::array();
};

}  // namespace

Analysis analyse(const Json& results, const std::vector<CeilingProbe>& probes) {
  return Analyser(results, probes).run(results);
}
