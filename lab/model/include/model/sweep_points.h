#pragma once
// The sweep: A, norm2, scalar_kahan and B over working sets from 4 KiB to
// four times the last-level cache, so that each cache level's cliff shows.
// A point's facts, from its family and its working set, which the sweep's
// registration and the analysis share.
#include <cstdint>
#include <string>
#include <vector>

struct SweepPoint {
  std::uint32_t elements;  // of each vector; for B, the rows and the columns of its square matrix
  double flops, bytes;     // as bench counts them, and what one call reads
  double additions;        // the dependent additions of its chains, one after the other
  double pairs;            // its multiply-then-add pairs
  // Its chains (a call's sum, a row of B) are independent of each other:
  // where they are short, out-of-order execution overlaps neighbouring ones
  // (the next call's, the next row's), and the bound is the issue rate of
  // its pairs instead.
  bool chains_overlap;
};

// Chains of fewer elements than this overlap. On the Emerald Rapids guest of
// docs/results, B's rows of 256 to 512 elements ran 1.10 to 1.23 times faster
// than one chain after the other, and A's calls of 256 elements 1.17 times.
constexpr std::uint32_t overlapping_chains_below = 1024;

struct SweepFamily {
  std::string name;  // "sweep/A": its points are sweep/A/<bytes>
  std::string block;
  SweepPoint (*at)(std::int64_t working_set_bytes);
};

const std::vector<SweepFamily>& sweep_families();

// The family of a point's benchmark name ("sweep/B/65536"), and its bytes; null where it is none.
const SweepFamily* sweep_family_of(const std::string& benchmark, std::int64_t& working_set_bytes);
