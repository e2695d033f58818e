#pragma once
// Plain loops that measure the ceilings of this core: what one dependent
// operation costs and how many independent ones it issues. The vector
// ceilings and the read probe are each path's (schedules/probe_loops.h).
#include <cstddef>
#include <cstdint>

// s = s + step, n times: one dependent addition per step.
double add_chain(double s, double step, std::uint64_t n);

// s = s * a + b, n times, the product rounded before the addition: one
// dependent multiply-then-add pair per step.
double mul_add_chain(double s, double a, double b, std::uint64_t n);

// The number of independent chains that mul_add_independent runs side by side.
constexpr int independent_chains = 14;

// independent_chains chains of s = s * a + b, n steps each, interleaved:
// as many pairs in flight as the core can issue. Returns the sum of the chains.
double mul_add_independent(double a, double b, std::uint64_t n);
