#pragma once
// A figure against its bound: what each kind of bound is (a plain kernel's
// order or its read, a schedule's vector pairs or copy, OpenBLAS's own), its
// time from the ceilings, and the fraction and marks beside the figure.
#include <optional>
#include <set>
#include <string>

#include "ceiling_figures.h"
#include "model/blocks.h"

// Independent chains of dependent steps, overlapped by the window: one
// chain at a time (`steps` of `probe`, each waiting for the one before) is
// a model that the overlap beats, and the chains in flight are that
// model's time over the measured one.
struct Chains {
  const char* probe;
  double steps;
  double pairs_per_chain;  // 0 where the chains' lengths vary
};

// A figure's bound as set beside it: the ceiling that binds, its time, and
// what that ceiling gives the figure: disturbed, drifted, above it.
struct Bound {
  std::string probe;
  double seconds;
  bool ceiling_disturbed, ceiling_drifted, above_ceiling;
};

// Each sets the figure's bound and fraction beside its timing, and returns
// that bound; none where the file lacks a ceiling it needs.
class Bounds {
 public:
  // `drifted`: the ceilings that drifted within the run, whose fractions are as uncertain.
  Bounds(Ceilings& ceilings, const std::set<std::string>& drifted) : ceilings_(ceilings), drifted_(drifted) {}

  // A plain kernel: the larger of what its fixed order allows and reading its bytes.
  std::optional<Bound> kernel_bound(Json& figure, const std::string& what, const ComputeBound& order,
                                    const std::string& read_probe, double bytes,
                                    std::optional<Chains> chains = std::nullopt);
  std::optional<Bound> openblas_bound(Json& figure, const BlockFacts& block);
  std::optional<Bound> schedule_bound(Json& figure, const BlockFacts& block);

  // The figures above their ceiling, a model error each.
  const Json& above() const { return above_; }

 private:
  Bound set_bound(Json& figure, const std::string& what, double bound_s, const std::string& bound, bool disturbed);
  void chain_model(Json& figure, const Chains& chains) const;
  std::optional<Bound> read_once_bound(Json& figure, const std::string& what, const BlockFacts& block);
  std::optional<double> vector_pairs_time(const std::string& probe, double pairs);

  Ceilings& ceilings_;
  const std::set<std::string>& drifted_;
  Json above_ = Json::array();
};
