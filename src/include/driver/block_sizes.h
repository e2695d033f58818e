#pragma once
// The sizes, repetition counts and nominal counts of bench's seven blocks,
// read by bench and by bench-lab, so that the lab measures what bench does.
// The nominal counts are what one repetition is credited with in the rate
// lines, whatever the kernel really does (see the README).
#include <cstdint>

// Blocks A, 5A and 5B: vectors of NA elements, NLOOPSA repetitions, and block
// A's counts for all three.
constexpr std::uint32_t NA = 1400000;
constexpr std::uint32_t NLOOPSA = 2000;
constexpr double flopsA = 2.0 * NA;   // 2800000
constexpr double bytesA = 16.0 * NA;  // 22400000

// Block B: an MB x NB matrix times a vector.
constexpr std::uint32_t MB = 1700;
constexpr std::uint32_t NB = 1700;
constexpr std::uint32_t NLOOPSB = 200;
constexpr double flopsB = 2.0 * MB * NB;
constexpr double bytesB = 8.0 * (MB * NB + NB + MB);

// Block C and the closing block: an MC x LC matrix times an LC x NC matrix.
constexpr std::uint32_t MC = 1000;
constexpr std::uint32_t LC = 1000;
constexpr std::uint32_t NC = 1000;
constexpr std::uint32_t NLOOPSC = 5;
constexpr double flopsC = 2.0 * MC * LC * NC;
constexpr double bytesC = 8.0 * (MC * LC + LC * NC + MC * NC);

// Block D: a polynomial of p coefficients at ND points.
constexpr std::uint32_t ND = 2000000;
constexpr std::uint32_t p = 14;
constexpr std::uint32_t NLOOPSD = 100;
constexpr double flopsD = 2.0 * p * ND;  // two operations per coefficient and point
constexpr double bytesD = 8.0 * (2.0 * ND + p);
