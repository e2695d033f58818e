#pragma once
// The figures of bench's blocks, each against its bound.
#include "bounds.h"
#include "measurements.h"

// Per block of the table that the file measured: its row, and its kernel's,
// OpenBLAS's and its schedule's figures.
Json block_figures(const Measurements& measurements, Bounds& bounds);
