#pragma once
// Where the lab draws its lines: a figure past one is marked.

// A run is disturbed when it was off the processor or stolen from for more
// than this share of its wall time: its time is then too slow by about that.
constexpr double disturbed_share = 0.01;

// Steal time is counted in whole clock ticks (10 ms at the usual 100 Hz), so
// one tick may be a sliver of real steal rounded up: steal alone flags a run
// only from two ticks on, and only beyond the share above.
constexpr unsigned long long min_steal_ticks = 2;

// A result whose repetitions' times have a coefficient of variation above
// this is unstable: the host's noise does not always show in the counters.
constexpr double unstable_spread = 0.05;

// A fraction of a bound above this is a model error: the bound did not hold.
constexpr double above_ceiling_fraction = 1.05;

// A ceiling is settled when it ran at least this many repetitions and its two
// fastest lie within settled_spread of each other; otherwise it is rough, and
// a fraction above the line is marked rough, not called a model error: one
// short repetition may be slow by more than the line allows.
constexpr int settled_repetitions = 3;
constexpr double settled_spread = 0.05;

// A ceiling whose fastest repetition in the first half of the run and in the
// second differ by more than this share has drifted with the machine's state.
constexpr double drift_share = 0.10;
