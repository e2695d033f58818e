/*
 * Answers what the ceilings of one file allow. names() settles which ceilings exist and in what
 * order, figures() reads each one's fastest repetition, and figures_json() writes them out, in
 * cycles too if core_clock() ran first and found the clock. Both lists are built on first use and
 * kept. The lookups for bounds go through fastest(), which records a ceiling that the file lacks,
 * while the const questions record nothing.
 */
#include "ceiling_figures.h"

#include <utility>

#include "model/blocks.h"
#include "model/rate_units.h"
#include "model/results_names.h"

namespace {

// A counter of a repetition where it was reported (it is positive), else none.
std::optional<double> reported(const Repetition& repetition, const char* counter) {
  const double value = repetition.counter(counter);
  // Zero counts as not reported, so callers can divide by the value.
  return value > 0.0 ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

const std::vector<std::string>& Ceilings::names() {
  if (names_) return *names_;
  std::vector<std::string> known;
  // The order of these sources is the order of the result: the probes' table, the cache levels,
  // the blocks with data of their own, then other measured names with the ceiling prefix, as they
  // ran.
  for (const CeilingProbe& row : probes_) known.push_back(row.name);
  for (const Level& level : levels(measurements_.caches)) known.push_back(level.probe());
  for (const BlockFacts& block : blocks()) {
    if (block.same_data_as.empty()) known.push_back(block.read_probe());
  }
  for (const std::string& name : measurements_.order) {
    if (name.rfind(prefix::ceiling, 0) == 0) known.push_back(name);
  }
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& name : known) {
    // A name keeps its first place and unmeasured ones drop out: a, b, a, c without a measured b
    // gives a, c.
    if (measurements_.find(name) && taken.insert(name).second) names.push_back(name);
  }
  names_ = std::move(names);
  return *names_;
}

Json Ceilings::core_clock() {
  const Measured* clock = measurements_.find(probe::core_clock);
  // On this path clock_hz_ stays unset, and in_cycles() then adds nothing.
  if (clock == nullptr || clock->fastest().counter(key::s_per_step) <= 0.0) {
    return {{key::hz, nullptr}, {key::why, "no ceiling/core_clock in the file"}};
  }
  // One step is taken as one cycle: 2.5e-10 s a step gives 4e9 Hz.
  clock_hz_ = 1.0 / clock->fastest().counter(key::s_per_step);
  return {{key::hz, *clock_hz_}, {key::spread, clock->spread()}, {key::repetitions, clock->repetitions.size()}};
}

// A ceiling's figure in cycles of the measured clock, where it was measured:
// its row of the probes' table says whether its time is a latency.
void Ceilings::in_cycles(Json& json, const CeilingFigure& figure) const {
  // The clock's own probe is left out, as it would be one cycle a step by definition.
  if (!clock_hz_ || figure.name == probe::core_clock) return;
  if (figure.gibyte_per_s) {
    // 64000 bytes in 1e-6 s at 4e9 Hz are 16 bytes a cycle. A ceiling with a bandwidth gets this
    // figure alone, even if it reports a step time.
    json[key::bytes_per_cycle] = *figure.working_set_bytes / figure.best_s / *clock_hz_;
  } else if (figure.s_per_step) {
    // At 4e9 Hz a latency of 1e-9 s is 4 cycles a step, while a throughput of 1.25e-10 s is half a
    // cycle, written as 2 steps a cycle. A probe without a row in the table is written as a
    // throughput.
    const double cycles = *figure.s_per_step * *clock_hz_;
    const CeilingProbe* row = find_ceiling_probe(figure.name, probes_);
    if (row != nullptr && row->rate == CeilingProbe::latency) {
      json[key::cycles_per_step] = cycles;
    } else {
      json[key::steps_per_cycle] = 1.0 / cycles;
    }
  }
}

const std::vector<CeilingFigure>& Ceilings::figures() {
  if (figures_) return *figures_;
  std::vector<CeilingFigure> all;
  for (const std::string& name : names()) {
    // at() finds every name, because names() keeps only measured ones. The figure points into the
    // measurements, which must outlive it.
    const Measured& measured = measurements_.by_name.at(name);
    const Repetition& fastest = measured.fastest();
    const std::optional<double> bytes = reported(fastest, key::working_set_bytes);
    // The bandwidth is set exactly when the working set is, so later code tests the one and reads
    // both.
    all.push_back({name, &measured, fastest.seconds, fastest.disturbed(), bytes,
                   bytes ? std::optional<double>(*bytes / fastest.seconds / gibi) : std::nullopt,
                   reported(fastest, key::s_per_step), reported(fastest, key::lanes), reported(fastest, key::chains),
                   reported(fastest, key::streams)});
  }
  figures_ = std::move(all);
  return *figures_;
}

Json Ceilings::figures_json() {
  Json all = Json::object();
  for (const CeilingFigure& figure : figures()) {
    Json json = timing(*figure.measured);
    if (figure.gibyte_per_s) {
      json[key::working_set_bytes] = *figure.working_set_bytes;
      json[key::gibyte_per_s] = *figure.gibyte_per_s;
    }
    const std::pair<const char*, std::optional<double>> counters[] = {
        {key::s_per_step, figure.s_per_step}, {key::lanes, figure.lanes}, {key::chains, figure.chains},
        {key::streams, figure.streams}};
    for (const auto& [counter, value] : counters) {
      if (value) json[counter] = *value;
    }
    in_cycles(json, figure);
    json[key::rough] = figure.measured->settled() ? 0 : 1;
    // append() does not look for an equal key; names() has already removed duplicates.
    append(all, figure.name, std::move(json));
  }
  return all;
}

// Asking has a side effect: an absent name goes into missing_ and so into the analysis. Use
// measured() to ask without that.
const Repetition* Ceilings::fastest(const std::string& name) {
  if (const Measured* measured = measurements_.find(name)) return &measured->fastest();
  missing_.insert(name);
  return nullptr;
}

// None can also mean that the probe ran but reported no step time; it is then not listed as
// missing.
std::optional<double> Ceilings::per_step(const std::string& probe) {
  const Repetition* repetition = fastest(probe);
  return repetition == nullptr ? std::nullopt : reported(*repetition, key::s_per_step);
}

// Scales the probe's time by size: if it read 1e6 bytes in 1e-4 s, 3e6 bytes take 3e-4 s.
std::optional<double> Ceilings::read_time(const std::string& probe, double bytes) {
  const Repetition* repetition = fastest(probe);
  const std::optional<double> read = repetition == nullptr ? std::nullopt : reported(*repetition, key::working_set_bytes);
  if (!read) return std::nullopt;
  return bytes * repetition->seconds / *read;
}

std::optional<double> Ceilings::step_if_measured(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  return measured == nullptr ? std::nullopt : reported(measured->fastest(), key::s_per_step);
}

// An unmeasured ceiling is not disturbed.
bool Ceilings::disturbed(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  return measured != nullptr && measured->fastest().disturbed();
}

// An unmeasured ceiling is not settled, so a figure beyond it would be marked rough.
bool Ceilings::settled(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  return measured != nullptr && measured->settled();
}
