#pragma once
// What every kernel is written with: a vector type of the compiler's vector
// extension and its element type (double or float), its lanes, broadcasts,
// loads and stores, in-register transposes, and loops written out. One
// translation unit per instruction set (paths/) includes the kernels and
// compiles them for its own; the anonymous namespace keeps each unit's
// copies its own.
//
// Each kernel is flattened (every call in it inlined, the loops' lambdas
// too), whatever the inlining budget the unit has left: a lambda left out
// of line would take a tile's sums through memory.
//
// Every result element keeps the plain loop's order: one accumulator started
// at +0.0, then product, rounded, plus accumulator, rounded, k ascending. A
// vector lane or a register of a tile holds one result element, never part
// of a sum, so vectors change which results advance together, not how any of
// them is computed. Packing copies operands into the order the loops read
// them; a copied element is the same element.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "path.h"

namespace {

using plainbits::Blocking;
using plainbits::StridedOf;

// The element type of a vector type: double for double __vector(8). A
// struct's member, so that the kernels' names read ElementOf<...>::type.
template <class Vec>
struct ElementOf {
  using type = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<Vec&>()[0])>>;
};
template <class Vec>
using element_of = typename ElementOf<Vec>::type;

template <class Vec>
constexpr std::size_t lanes = sizeof(Vec) / sizeof(element_of<Vec>);

// Every lane holds value, bit for bit (a NaN's payload and -0.0 included):
// one broadcast, where a loop over the lanes becomes one insert per lane.
template <class Vec, std::size_t... Lane>
inline Vec splat(element_of<Vec> value, std::index_sequence<Lane...>) {
  return Vec{((void)Lane, value)...};
}

template <class Vec>
inline Vec splat(element_of<Vec> value) {
  return splat<Vec>(value, std::make_index_sequence<lanes<Vec>>{});
}

// f(0), f(1), ..., f(Count - 1), in that order, written out by the compiler
// whatever its unrolling heuristics (a pragma on an inner loop also
// unrolls the loop around it in GCC 12).
template <class F, std::size_t... Index>
inline void unrolled(F&& f, std::index_sequence<Index...>) {
  (f(Index), ...);
}

template <std::size_t Count, class F>
inline void unrolled(F&& f) {
  unrolled(f, std::make_index_sequence<Count>{});
}

template <class Vec>
inline Vec load(const element_of<Vec>* from) {
  Vec v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

template <class Vec>
inline void store(element_of<Vec>* to, const Vec& v) {
  __builtin_memcpy(to, &v, sizeof v);
}

// One stage of a transpose: rows a and b (Block rows apart) swap their
// off-diagonal blocks of Block lanes.
template <std::size_t Lanes, std::size_t Block, std::size_t Lane>
constexpr int low_half_lane() {
  return (Lane & Block) == 0 ? static_cast<int>(Lane) : static_cast<int>(Lanes + Lane - Block);
}

template <std::size_t Lanes, std::size_t Block, std::size_t Lane>
constexpr int high_half_lane() {
  return (Lane & Block) == 0 ? static_cast<int>(Lane + Block) : static_cast<int>(Lanes + Lane);
}

template <class Vec, std::size_t Block, std::size_t... Lane>
inline void swap_blocks(Vec& a, Vec& b, std::index_sequence<Lane...>) {
  constexpr std::size_t Lanes = lanes<Vec>;
  const Vec low = __builtin_shufflevector(a, b, low_half_lane<Lanes, Block, Lane>()...);
  const Vec high = __builtin_shufflevector(a, b, high_half_lane<Lanes, Block, Lane>()...);
  a = low;
  b = high;
}

// v[0 .. lanes-1] as a square block, transposed in registers: lane c of v[r]
// becomes lane r of v[c]. Each stage swaps one bit of the row with the same
// bit of the lane, so the stages may run in any order; those from Block up
// to (not including) Last run here.
template <class Vec, std::size_t Block = 1, std::size_t Last = lanes<Vec>>
inline void transpose(Vec* v) {
  if constexpr (Block < Last) {
    unrolled<lanes<Vec>>([&](std::size_t r) {
      if ((r & Block) == 0) swap_blocks<Vec, Block>(v[r], v[r + Block], std::make_index_sequence<lanes<Vec>>{});
    });
    transpose<Vec, Block * 2, Last>(v);
  }
}

// p, opaque to the optimizer: what is addressed from it is addressed from
// it, not from a pointer of its own that the optimizer would derive.
template <class T>
inline const T* opaque(const T* p) {
  asm("" : "+r"(p));
  return p;
}

// Half a vector of Vec's elements, for vectors of four lanes or more.
template <class Vec>
struct Halves {
  typedef element_of<Vec> type __attribute__((vector_size(sizeof(Vec) / 2)));
};
template <class Vec>
using HalfOf = typename Halves<Vec>::type;

// Two halves, one vector: the low from `low`, the high from `high` (a load
// and a load into the upper half, no shuffle).
template <class Vec, std::size_t... Lane>
inline Vec joined(const element_of<Vec>* low, const element_of<Vec>* high, std::index_sequence<Lane...>) {
  return __builtin_shufflevector(load<HalfOf<Vec>>(low), load<HalfOf<Vec>>(high), static_cast<int>(Lane)...);
}

template <class Vec>
inline Vec joined(const element_of<Vec>* low, const element_of<Vec>* high) {
  return joined<Vec>(low, high, std::make_index_sequence<lanes<Vec>>{});
}

// Rows low + r * N and high + r * N prefetched, for each r of R, written
// out. Inlined from the start: a function of prefetches alone (unrolled's
// lambda, say) counts as one without effect, and GCC 12 drops its calls.
template <class T, std::size_t... R>
__attribute__((always_inline)) inline void prefetch_rows(const T* low, const T* high, std::size_t N,
                                                         std::index_sequence<R...>) {
  ((__builtin_prefetch(low + R * N), __builtin_prefetch(high + R * N)), ...);
}

}  // namespace
