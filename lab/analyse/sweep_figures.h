#pragma once
// The figures of the sweep's points, each against the bound of the level that holds it.
#include "bounds.h"
#include "measurements.h"

// Per point of the sweep, by family and then by size.
Json sweep_figures(const Measurements& measurements, Bounds& bounds);
