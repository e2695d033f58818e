#pragma once
// trmv and trsv, with their band (tbmv, tbsv) and packed (tpmv, tpsv) forms,
// over the element types. Every form is computed on the matrix as stored
// column-major, S (a row-major call's matrix is the column-major S = A^T,
// its other triangle, with N and T exchanged and C a conjugated S without
// a transpose), so that a row-major call has the column-major call's bits.
//
// The chains, with op(A) the matrix the call multiplies or solves with:
//   - trmv: x(i) starts from the diagonal's term fl(op(A)(i,i) * x(i)) (x(i)
//     for a unit diagonal) and adds fl(op(A)(i,k) * x(k)) moving outward
//     from the diagonal: k = i + 1, i + 2, ... where op(A) is upper, k = i -
//     1, i - 2, ... where it is lower.
//   - trsv: x(i) starts from x(i), subtracts fl(op(A)(i,k) * x(k)) in the
//     order of substitution (ascending k < i where op(A) is lower,
//     descending k > i where it is upper), then is divided once by
//     op(A)(i,i) (not for a unit diagonal).
// Without a transpose of S the loops sweep its columns, the inner loop
// down a column across independent elements of x (contiguous, and
// vectorised where x is); with one, each x(i) is one chain down S's column
// i. Both are the reference BLAS's loops, each term in the chain's order.
#include <cstddef>
#include <cstdint>

#include "elements.h"

namespace plainbits::triangular {

using Index = std::ptrdiff_t;

// The three storages of a triangle of an n x n S: element (i, j), for rows
// first(j) .. last(j) of column j, at data + offset(j) + i.
template <class T>
struct Full {  // lda >= n, the other triangle never read
  const T* data;
  Index lda, n;
  bool upper;
  Index offset(Index j) const { return j * lda; }
  Index first(Index j) const { return upper ? 0 : j; }
  Index last(Index j) const { return upper ? j : n - 1; }
};
template <class T>
struct Band {  // the diagonal and k bands beside it, a column's in one of lda >= k + 1 rows
  const T* data;
  Index lda, n, k;
  bool upper;
  // Upper: S(i, j) in row k + i - j of the column; lower: in row i - j.
  Index offset(Index j) const { return upper ? j * (lda - 1) + k : j * (lda - 1); }
  Index first(Index j) const { return upper ? (j > k ? j - k : 0) : j; }
  Index last(Index j) const { return upper ? j : (n - 1 - j > k ? j + k : n - 1); }
};
template <class T>
struct Packed {  // the triangle's columns one after the other
  const T* data;
  Index n;
  bool upper;
  // Upper: column j's j + 1 elements after j (j + 1) / 2; lower: column j's
  // n - j after those of the columns before it, from its diagonal.
  Index offset(Index j) const { return upper ? j * (j + 1) / 2 : j * n - j * (j + 1) / 2; }
  Index first(Index j) const { return upper ? 0 : j; }
  Index last(Index j) const { return upper ? j : n - 1; }
};

// A vector's element i: contiguous, or `inc` apart from element 0.
template <class T>
struct Contiguous {
  T* first;
  T& operator[](Index i) const { return first[i]; }
};
template <class T>
struct Stepped {
  T* first;
  Index inc;
  T& operator[](Index i) const { return first[i * inc]; }
};

// What a call asks of S.
struct Form {
  bool transposed;  // op(A) = S^T (or S^H): each x(i) a chain down column i
  bool conjugate;   // S's elements conjugated
  bool unit;        // the diagonal taken as ones, never read
};

template <bool Conjugate, class T>
T element(const T* at) {
  if constexpr (Conjugate) {
    return conjugated(*at);
  } else {
    return *at;
  }
}

// x := op(A) x.
template <bool Conjugate, class T, class Storage, class X>
void multiply(const Storage& s, bool transposed, bool unit, X x) {
  const Index n = s.n;
  if (!transposed) {
    // Column j adds its products to the x(i) above (upper) or below it, after
    // their own columns', and then x(j) takes its diagonal's term first:
    // upper columns run left to right, lower ones right to left.
    for (Index step = 0; step < n; ++step) {
      const Index j = s.upper ? step : n - 1 - step;
      const T* column = s.data + s.offset(j);
      const T t = x[j];
      const Index from = s.upper ? s.first(j) : j + 1, to = s.upper ? j : s.last(j) + 1;
      for (Index i = from; i < to; ++i) x[i] = plus(x[i], times(element<Conjugate>(column + i), t));
      if (!unit) x[j] = times(element<Conjugate>(column + j), t);
    }
    return;
  }
  // op(A)(i, k) = S(k, i): x(i)'s chain runs down column i from the diagonal
  // outward, reading the x(k) not yet overwritten (upper S: op(A) lower,
  // k < i, so i descends; lower S: k > i, i ascends).
  for (Index step = 0; step < n; ++step) {
    const Index i = s.upper ? n - 1 - step : step;
    const T* column = s.data + s.offset(i);
    T sum = unit ? x[i] : times(element<Conjugate>(column + i), x[i]);
    if (s.upper) {
      for (Index k = i - 1; k >= s.first(i); --k) sum = plus(sum, times(element<Conjugate>(column + k), x[k]));
    } else {
      for (Index k = i + 1; k <= s.last(i); ++k) sum = plus(sum, times(element<Conjugate>(column + k), x[k]));
    }
    x[i] = sum;
  }
}

// x := op(A)^-1 x.
template <bool Conjugate, class T, class Storage, class X>
void solve(const Storage& s, bool transposed, bool unit, X x) {
  const Index n = s.n;
  if (!transposed) {
    // x(j) is solved once every column after it in the substitution has
    // subtracted its term, and then subtracts its own from the x(i) still
    // to solve: upper columns from the right (backward), lower from the left.
    for (Index step = 0; step < n; ++step) {
      const Index j = s.upper ? n - 1 - step : step;
      const T* column = s.data + s.offset(j);
      if (!unit) x[j] = quotient(x[j], element<Conjugate>(column + j));
      const T t = x[j];
      const Index from = s.upper ? s.first(j) : j + 1, to = s.upper ? j : s.last(j) + 1;
      for (Index i = from; i < to; ++i) x[i] = minus(x[i], times(element<Conjugate>(column + i), t));
    }
    return;
  }
  // op(A)(i, k) = S(k, i): x(i)'s chain runs down column i, over the x(k)
  // already solved (upper S: op(A) lower, forward, k ascending to i; lower
  // S: backward, k descending to i).
  const auto finish = [&](Index i, T sum) {
    x[i] = unit ? sum : quotient(sum, element<Conjugate>(s.data + s.offset(i) + i));
  };
  if (s.upper) {
    for (Index i = 0; i < n; ++i) {
      const T* column = s.data + s.offset(i);
      T sum = x[i];
      for (Index k = s.first(i); k < i; ++k) sum = minus(sum, times(element<Conjugate>(column + k), x[k]));
      finish(i, sum);
    }
    return;
  }
  for (Index i = n - 1; i >= 0; --i) {
    const T* column = s.data + s.offset(i);
    T sum = x[i];
    for (Index k = s.last(i); k > i; --k) sum = minus(sum, times(element<Conjugate>(column + k), x[k]));
    finish(i, sum);
  }
}

// The routine (multiply or solve) on S for the form, x contiguous where its
// increment is 1 and in BLAS's order otherwise (element 0 at the far end
// for a negative increment).
template <bool Solve, class T, class Storage>
void run(const Storage& s, const Form& form, T* x, std::int64_t incx) {
  const auto go = [&](auto xs) {
    const bool conjugate = is_complex<T> && form.conjugate;
    if constexpr (Solve) {
      conjugate ? solve<true, T>(s, form.transposed, form.unit, xs)
                : solve<false, T>(s, form.transposed, form.unit, xs);
    } else {
      conjugate ? multiply<true, T>(s, form.transposed, form.unit, xs)
                : multiply<false, T>(s, form.transposed, form.unit, xs);
    }
  };
  if (incx == 1) return go(Contiguous<T>{x});
  const Index inc = static_cast<Index>(incx);
  go(Stepped<T>{inc < 0 ? x + (s.n - 1) * -inc : x, inc});
}

}  // namespace plainbits::triangular
