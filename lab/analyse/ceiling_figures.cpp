#include "ceiling_figures.h"

#include "model/blocks.h"
#include "model/rate_units.h"
#include "model/results_names.h"

const std::vector<std::string>& Ceilings::names() {
  if (names_) return *names_;
  std::vector<std::string> known;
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
    if (measurements_.find(name) && taken.insert(name).second) names.push_back(name);
  }
  names_ = std::move(names);
  return *names_;
}

Json Ceilings::core_clock() {
  const Measured* clock = measurements_.find(probe::core_clock);
  if (clock == nullptr || clock->fastest().counter(key::s_per_step) <= 0.0) {
    return {{key::hz, nullptr}, {key::why, "no ceiling/core_clock in the file"}};
  }
  clock_hz_ = 1.0 / clock->fastest().counter(key::s_per_step);
  return {{key::hz, *clock_hz_}, {key::spread, clock->spread()}, {key::repetitions, clock->repetitions.size()}};
}

// A ceiling's figure in cycles of the measured clock, where it was measured:
// its row of the probes' table says whether its time is a latency.
void Ceilings::in_cycles(Json& figure, const std::string& name) const {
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

Json Ceilings::figures() {
  Json all = Json::object();
  for (const std::string& name : names()) {
    const Measured& measured = measurements_.by_name.at(name);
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

const Repetition* Ceilings::fastest(const std::string& name) {
  if (const Measured* measured = measurements_.find(name)) return &measured->fastest();
  missing_.insert(name);
  return nullptr;
}

std::optional<double> Ceilings::per_step(const std::string& probe) {
  const Repetition* repetition = fastest(probe);
  if (repetition == nullptr || repetition->counter(key::s_per_step) <= 0.0) return std::nullopt;
  return repetition->counter(key::s_per_step);
}

std::optional<double> Ceilings::read_time(const std::string& probe, double bytes) {
  const Repetition* repetition = fastest(probe);
  if (repetition == nullptr || repetition->counter(key::working_set_bytes) <= 0.0) return std::nullopt;
  return bytes * repetition->seconds / repetition->counter(key::working_set_bytes);
}

std::optional<double> Ceilings::step_if_measured(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  if (measured == nullptr || measured->fastest().counter(key::s_per_step) <= 0.0) return std::nullopt;
  return measured->fastest().counter(key::s_per_step);
}

bool Ceilings::disturbed(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  return measured != nullptr && measured->fastest().disturbed();
}

bool Ceilings::settled(const std::string& probe) const {
  const Measured* measured = measurements_.find(probe);
  return measured != nullptr && measured->settled();
}
