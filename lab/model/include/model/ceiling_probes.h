#pragma once
// The ceiling probes that are not reads, one row each, in the order the lab
// registers them: what a step of each is, what its time says (cycles a step
// or steps a cycle), the counters it reports, the flops and bytes of a step,
// and its roof on the roofline. The registration, the analysis, the roofline
// and the summary all read this table, and the charts draw each roof in the
// style of its row's place: a probe takes its row and its loop
// (measure/ceilings.cpp), nothing else. The read probes are named by their
// level (cache_levels.h) or block (blocks.h).
#include <string>
#include <vector>

struct CeilingProbe {
  // Its benchmark, which its loop is registered under: one of results_names.h's
  // probe:: where the lab's own logic asks for it by name.
  const char* name;
  // What its time per step is: the clock's cycle; a latency, given in cycles a
  // step; a throughput, given in steps a cycle; or traffic, bytes over its time.
  enum Rate { clock, latency, throughput, traffic } rate;
  const char* unit;  // what one step is, as the summary names it: "dependent addition"
  // The counters it reports besides s_per_step: a step of `lanes` doubles,
  // the independent chains its steps ran in, the streams a read ran in.
  bool lanes, chains, streams;
  // A step's flops (each lane's, where it has lanes) as the roofline credits
  // them, and a step's bytes.
  double flops, bytes;
  const char* roof = nullptr;     // its horizontal roof on the roofline; none where null
  const char* meaning = nullptr;  // what that roof means
};

const std::vector<CeilingProbe>& ceiling_probes();

// The row of that name in `table`; null where there is none.
const CeilingProbe* find_ceiling_probe(const std::string& name,
                                       const std::vector<CeilingProbe>& table = ceiling_probes());
