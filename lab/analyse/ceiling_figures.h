#pragma once
// The ceilings of a results file: their names in the order the lab registers
// them, the measured clock, each ceiling's figure, and the bounds' questions
// to them (a step's time, a read's), which note the ceilings a bound needs
// and the file lacks.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "measurements.h"
#include "model/ceiling_probes.h"

// A ceiling's figure, from its fastest repetition: its time, whether that
// repetition was disturbed, and each counter it reports (a read's working set
// and its bandwidth, a step's time, lanes, chains, streams).
struct CeilingFigure {
  std::string name;
  const Measured* measured;
  double best_s;
  bool disturbed;
  std::optional<double> working_set_bytes, gibyte_per_s, s_per_step, lanes, chains, streams;
};

class Ceilings {
 public:
  Ceilings(const Measurements& measurements, const std::vector<CeilingProbe>& probes)
      : measurements_(measurements), probes_(probes) {}

  // The ceilings measured, in the order the lab registers them, whatever
  // order they ran in; made once, in time linear in the number of names.
  const std::vector<std::string>& names();
  // The measured clock, with the spread of its repetitions; every figure in
  // cycles divides by it. Before figures_json().
  Json core_clock();
  // The figure of each ceiling measured, in the order of names(); made once.
  const std::vector<CeilingFigure>& figures();
  // The "ceilings" object: those figures, and each in cycles of the clock where it was measured.
  Json figures_json();

  // A ceiling's fastest repetition; null (and named as missing) where the file lacks it.
  const Repetition* fastest(const std::string& name);
  // Seconds per step of a step probe; the time to read `bytes` at a read probe's bandwidth.
  std::optional<double> per_step(const std::string& probe);
  std::optional<double> read_time(const std::string& probe, double bytes);
  // A ceiling's seconds per step where the file has it, not asked for: a
  // model's probe, which older files may lack without missing a bound.
  std::optional<double> step_if_measured(const std::string& probe) const;
  bool measured(const std::string& name) const { return measurements_.find(name) != nullptr; }
  bool disturbed(const std::string& probe) const;
  bool settled(const std::string& probe) const;

  // The ceilings asked for and not in the file, by name.
  const std::set<std::string>& missing() const { return missing_; }

 private:
  void in_cycles(Json& json, const CeilingFigure& figure) const;

  const Measurements& measurements_;
  const std::vector<CeilingProbe>& probes_;
  std::set<std::string> missing_;
  std::optional<double> clock_hz_;
  std::optional<std::vector<std::string>> names_;
  std::optional<std::vector<CeilingFigure>> figures_;
};
