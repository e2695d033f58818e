#pragma once
// bench's blocks at bench's sizes and data: each plain kernel, called as bench
// calls it, beside its OpenBLAS counterpart where the BLAS has one, and B, C
// and D beside their bit-identical schedules on the path given.
#include "ceilings.h"
#include "measured_times.h"

struct SchedulePath;

void register_block_benchmarks(const Ceilings& ceilings, const MeasuredTimes& measured, const SchedulePath& path);
